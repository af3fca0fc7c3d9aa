#pragma once
#include "controls/ColorButton95.h"
#include "controls/PicClip.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/PaintBox.h"
#include "platform/Rect.h"
#include "platform/Shape.h"
#include "platform/Timer.h"
#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

// Makes the splash window for the game window that it is to show when it gives way.
using TSplashFactory = std::function<TForm *(TForm *gameWindow)>;

// The game window. Its layout and creation are in window/Form1Layout.cpp, its own painting in
// window/Form1Paint.cpp, its own input in window/Form1Input.cpp; the game operations live in
// game/ (state and scoring, board and answer strip, clock and best time).
class TForm1 : public TForm {
public:
    // FormCreate opens the splash made by `createSplash`; without one there is no splash.
    explicit TForm1(TSplashFactory createSplash = {});

    // Controls, bottom of the z-order first.
    TShape *Shape2 = nullptr;
    TLabel *Label7 = nullptr;
    TLabel *Label6 = nullptr;
    TShape *Shape1 = nullptr;
    TImage *Tick = nullptr;
    TImage *Cross = nullptr;
    TLabel *Label1 = nullptr;
    TLabel *Label2 = nullptr;
    TLabel *Label3 = nullptr;
    TImage *Quennick = nullptr;
    TImage *Image1 = nullptr;
    TImage *Image2 = nullptr;
    TImage *Image3 = nullptr;
    TImage *Image4 = nullptr;
    TImage *Image5 = nullptr;
    TImage *Image6 = nullptr;
    TLabel *Label5 = nullptr;
    TLabel *Label4 = nullptr;
    TImage *Image9 = nullptr;
    TPicClip *Collection = nullptr;
    TImage *Image10 = nullptr;
    TPaintBox *PaintBox2 = nullptr;
    TImage *Image11 = nullptr;
    TImage *Paintbox1 = nullptr;
    TShape *Shape3 = nullptr;
    TLabel *lblBestTime = nullptr;
    TImage *Image8 = nullptr;
    TPicClip *Logo = nullptr;
    TColor95Button *BtnPause = nullptr;
    TColor95Button *btnStart = nullptr;
    TTimer *Timer1 = nullptr;

    // Game state, in this order; all zero at start.
    TRect WriteCursor{};
    int32_t EntryNo = 0;
    int32_t RowEntries[4] = {}; // positions 1..4 at indices 0..3
    int32_t Answer[4] = {};     // positions 1..4 at indices 0..3
    int32_t Seconds = 0;
    int32_t RowNo = 0;
    int32_t LogoFrame = 0;
    int32_t BestTime = 0;
    bool AnswerShown = false;

    // The rows scored on the check board in this game, with their marks, for a screen reader.
    struct ScoredRow {
        int32_t Entries[4];
        int Ticks;
        int Crosses;
    };
    std::vector<ScoredRow> ScoredRows;

    // The six animal images by number: AnimalImage(1) is Image1.
    TImage *AnimalImage(int n) const;

    // Game state and scoring.
    void Startup();
    void Image1DblClick(TObject *Sender);
    bool CheckUser();
    void GamePause();
    void GameRestore();
    void Finished();
    void GetToState(uint32_t state);
    void BtnPlayClick(TObject *Sender);
    void btnPauseClick(TObject *Sender);

    // Check board and answer strip.
    void ClearBoard();
    void ClearStrip();
    void PlaceEntry(int32_t animal);
    void CursorToNextRow();
    void DrawTick();
    void DrawCross();
    void ShowAnswer();
    void FormKeyDown(TObject *Sender, Word &Key, TShiftState Shift);

    // Game clock and best-time record.
    void Timer1Timer(TObject *Sender);
    void WinGame();
    void GetIni();
    void SaveIni();
    // The best time with the record of a win whose messages are still open: what the game has
    // won by now, though `WinGame` takes it only after its first message.
    int32_t BestTimeWon() const { return m_recordWon ? std::min(Seconds, BestTime) : BestTime; }

    // The window's own painting and input.
    void FormCreate(TObject *Sender);
    void FormPaint(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);
    void Image9MouseDown(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image10Click(TObject *Sender);
    void QuennickClick(TObject *Sender);
    void FrameControl(TControl *control, int w);
    void FrameAndFillWhite(TControl *control, int w, int m);

    // Play without a mouse: keys 1 to 6 enter the animals, A opens About, T tells the times,
    // Ctrl+Q leaves.
    void KeyboardPlay(Word Key, TShiftState Shift);
    // An animal entered by its key or a screen reader's action: as its double-click, and a
    // repeat in the row is told.
    void EnterAnimal(int n);
    // What a screen reader reads of the window: roles, names, texts, actions.
    void DescribeForAccessibility();
    std::string BoardText() const;
    std::string AnswerText() const;
    // The clock and the best time as T tells them.
    std::string TimesText() const;
    // What a screen reader is told at once since it was last told: entries, scores, the
    // answer, the clock running low, Pause, a new game; read off the board's record and the
    // controls' settings.
    std::string AccessibleNews();
    // What the player asked to hear and the game left unchanged, for AccessibleNews.
    struct Asked {
        int Refusals = 0;
        int32_t RefusedAnimal = 0;
        int TimeRequests = 0;
    } AskedToHear;

    TForm *FormSplash = nullptr; // made by FormCreate, owned by whoever made the factory
    TForm *AboutBox = nullptr;   // opened modally by the maker banner; none: the banner does nothing

private:
    void CreateControls(); // the window description
    // What AccessibleNews last saw.
    struct Heard {
        bool known = false;
        int entries = 0; // entries made in this game
        size_t scored = 0;
        int32_t answer[4] = {};
        int32_t seconds = 0;
        bool running = false;
        bool paused = false;
        std::string answerShown;
        Asked asked;
    } m_heard;
    Heard hearNow() const;
    TSplashFactory m_createSplash;
    bool m_recordWon = false; // inside WinGame, whose win beats the best time
    int32_t m_markX = 0; // x of the last mark drawn in the current row
    std::mt19937 m_random;
};
