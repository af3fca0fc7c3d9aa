// Game state and scoring: the hidden answer, row entry, scoring and the ends of a game.
#include "game/rules/Animals.h"
#include "game/rules/Answer.h"
#include "game/rules/Score.h"
#include "platform/Dialogs.h"
#include "platform/SystemTime.h"
#include "window/Form1.h"

void TForm1::Startup()
{
    // DrawAnswer takes its numbers from m_random, so the seeding has to come first. At
    // 01:02:03.004 the seed is ((1 * 60 + 2) * 60 + 3) * 1000 + 4 = 3723004; the same millisecond
    // of the day gives the same seed.
    const TSystemTime t = GetSystemTime();
    m_random.seed(SeedFromTime(t.Hour, t.Minute, t.Second, t.Milliseconds));
    AnswerShown = false;
    WriteCursor.Left = 5;
    WriteCursor.Top = 2;
    DrawAnswer(Answer, m_random);
    ClearBoard();
    ClearStrip();
    EntryNo = 1;
    RowNo = 1;
    Seconds = 0;
    // The raised bevel means "not paused" to btnPauseClick, so a new game begun during a pause
    // must reset it, or the next click would restore instead of pause.
    BtnPause->SetBevelStyle(bbRaised);
    BtnPause->SetEnabled(true);
    GameRestore();
}

void TForm1::Image1DblClick(TObject *Sender)
{
    const auto *image = dynamic_cast<TComponent *>(Sender);
    if (!image)
        return;
    if (EntryNo < 1 || EntryNo > 4)
        return; // no game has begun: there is no row to enter into
    const int32_t a = image->Tag;
    // Only the slots filled in this row are compared; RowEntries still holds the previous row's
    // animals from EntryNo on.
    for (int i = 1; i < EntryNo; ++i)
        if (RowEntries[i - 1] == a)
            return; // an animal only once per row
    PlaceEntry(a);
    RowEntries[EntryNo - 1] = a;
    if (EntryNo < 4) {
        ++EntryNo;
        return;
    }
    // CheckUser reads all four RowEntries, so it runs only once the fourth is stored.
    const bool won = CheckUser();
    EntryNo = 1;
    ++RowNo;
    // RowNo was just raised, so 9 means that the eighth row is full. A win on that row has already
    // been handled by CheckUser.
    if (RowNo == 9 && !won) {
        // Finished stops the timer too, but only after the message; stopping it here keeps it from
        // running while the message is open.
        Timer1->SetEnabled(false);
        ShowMessage(std::string("You lost! There is no free step left"));
        Finished();
    }
    CursorToNextRow();
}

bool TForm1::CheckUser()
{
    const RowScore score = ScoreRow(Answer, RowEntries);
    ScoredRows.push_back({{RowEntries[0], RowEntries[1], RowEntries[2], RowEntries[3]}, score.Ticks, score.Crosses});
    m_markX = WriteCursor.Left;
    for (int i = 0; i < score.Ticks; ++i)
        DrawTick();
    for (int i = 0; i < score.Crosses; ++i)
        DrawCross();
    if (score.Ticks == 4) {
        WinGame();
        Finished();
        return true;
    }
    return false;
}

void TForm1::Finished()
{
    for (const TAnimal &a : Animals)
        AnimalImage(a.Number)->SetEnabled(false);
    BtnPause->SetEnabled(false);
    BtnPause->SetBevelStyle(bbRaised);
    Timer1->SetEnabled(false);
    ShowAnswer();
}

void TForm1::GamePause()
{
    Timer1->SetEnabled(false);
    for (const TAnimal &a : Animals)
        AnimalImage(a.Number)->SetEnabled(false);
    Paintbox1->SetVisible(false);
}

void TForm1::GameRestore()
{
    Timer1->SetEnabled(true);
    for (const TAnimal &a : Animals)
        AnimalImage(a.Number)->SetEnabled(true);
    Paintbox1->SetVisible(true);
}

void TForm1::GetToState(uint32_t state)
{
    switch (state) {
    case 0: Startup(); break;
    case 1: GamePause(); break;
    case 2: GameRestore(); break;
    case 3: Finished(); break;
    case 9: WinGame(); break;
    default: break; // 4 to 8 and above 9: nothing
    }
}

void TForm1::BtnPlayClick(TObject *)
{
    GetToState(0);
}

void TForm1::btnPauseClick(TObject *)
{
    // The bevel is the only record of the pause: raised is running, lowered is paused. GamePause
    // and GameRestore leave it alone, so each branch sets it itself.
    if (BtnPause->BevelStyle() == bbRaised) {
        BtnPause->SetBevelStyle(bbLowered);
        GamePause();
    } else {
        BtnPause->SetBevelStyle(bbRaised);
        GameRestore();
    }
}
