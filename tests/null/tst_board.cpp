// The check board and the answer strip: what is drawn where, how long it lasts, the reveal key.
#include "tests/support/FakeTicks.h"
#include "tests/support/Later.h"
#include "tests/support/NullGame.h"
#include "tests/support/Pixels.h"
#include "tests/support/PlainCheck.h"
#include <array>

namespace {

using Row = std::array<int, 4>;

// The board layout, by hand: entry k of row r, mark m of a row.
constexpr int kCellX[4] = {5, 29, 53, 77};
constexpr int kRowY[8] = {2, 34, 66, 98, 130, 162, 194, 226};
constexpr int kMarkX[4] = {133, 165, 197, 229};
constexpr int kStripX[4] = {4, 24, 44, 64};
constexpr core::TPoint kBoard{180, 46};
constexpr core::TPoint kStrip{137, 11};
constexpr TShiftState kReveal = ssCtrl | ssAlt;

Pixels animalCell(int a)
{
    return bmpAsset("collection.bmp").part(16 * (a - 1), 0, 16, 16);
}

// What the window shows now, once the paints pending have been done.
Pixels onScreen(NullGame &w)
{
    w.settle();
    return pixelsOf(w->Surface());
}

// The window's pixels after the window system has asked for `r` of them again.
Pixels exposed(NullGame &w, const TRect &r)
{
    w.port.Invalidate(w->WindowId(), r);
    return onScreen(w);
}

// The same after a repaint of the whole window.
Pixels repainted(NullGame &w)
{
    return exposed(w, Rect(0, 0, w->ClientWidth(), w->ClientHeight()));
}

Pixels board(const Pixels &window)
{
    return window.part(kBoard.X, kBoard.Y, 258, 255);
}

Pixels strip(const Pixels &window)
{
    return window.part(kStrip.X, kStrip.Y, 112, 24);
}

Pixels boardPicture(const TForm1 *f)
{
    return pixelsOf(f->Paintbox1->Picture().Surface());
}

bool stripShows(const Pixels &s, Row answer)
{
    for (int i = 0; i < 4; ++i)
        if (!(s.part(kStripX[i], 2, 16, 16) == animalCell(answer[i])))
            return false;
    return true;
}

// Blank: the white of Shape2 where the cells would be.
bool stripBlank(const Pixels &s)
{
    for (int i = 0; i < 4; ++i)
        if (!(s.part(kStripX[i], 2, 16, 16) == Pixels(16, 16, clWhite)))
            return false;
    return true;
}

// Shape2's outline shows in the strip's left column unless the strip has been filled white.
bool stripFilledWhite(const Pixels &s)
{
    return s.at(0, 12) == clWhite;
}

void boardPixelsThroughEightRows()
{
    DialogRecorder dialogs;
    NullGame w;
    TForm1 *f = w.get();
    expectTrue(!f->Paintbox1->Picture().HasGraphic(), "no picture before the first game");
    f->Startup();
    w.setAnswer({1, 2, 3, 4});

    Pixels expected(258, 255, clWhite);
    expectTrue(boardPicture(f) == expected, "made at the first drawing, white, of the control's size");

    // Rows and their marks, worked out by hand: ticks first, then crosses.
    struct {
        Row row;
        int ticks, crosses;
    } rows[8] = {
        {{2, 1, 5, 6}, 0, 2}, {{1, 5, 6, 2}, 1, 1}, {{1, 2, 4, 3}, 2, 2}, {{1, 2, 3, 5}, 3, 0},
        {{2, 1, 4, 3}, 0, 4}, {{5, 6, 1, 2}, 0, 2}, {{6, 5, 4, 3}, 0, 2}, {{1, 2, 3, 4}, 4, 0},
    };
    const Pixels tick = bmpAsset("tick.bmp"), cross = bmpAsset("cross.bmp");
    expectTrue(tick.width == 18 && cross.width == 18, "the marks' pictures read");
    for (int r = 0; r < 8; ++r) {
        for (int k = 0; k < 4; ++k) {
            w.doubleClick(f->AnimalImage(rows[r].row[k]));
            expected.paste(kCellX[k], kRowY[r], animalCell(rows[r].row[k]));
            if (r == 0 && k == 2)
                expectTrue(boardPicture(f) == expected, "the entries before the row is scored");
        }
        int m = 0;
        for (int t = 0; t < rows[r].ticks; ++t)
            expected.paste(kMarkX[m++], kRowY[r], tick);
        for (int c = 0; c < rows[r].crosses; ++c)
            expected.paste(kMarkX[m++], kRowY[r], cross);
        if (r == 0)
            expectTrue(boardPicture(f) == expected, "the first row scored");
    }
    expectTrue(boardPicture(f) == expected, "eight rows and their marks");
    expectEqual(stateName(gameState(f, true)), std::string("over"), "the eighth row won");
    expectEqual(dialogs.shown.size(), size_t(2), "the win and the record");
    expectTrue(board(repainted(w)) == expected, "the window shows the board as kept");
}

void boardKeptAcrossPauseAndRepaint()
{
    DialogRecorder dialogs;
    NullGame w;
    TForm1 *f = w.get();
    f->Startup();
    w.setAnswer({1, 2, 3, 4});
    for (int a : {6, 2, 1, 5})
        w.doubleClick(f->AnimalImage(a)); // 1 tick, 1 cross
    w.doubleClick(f->Image3);
    const Pixels kept = board(repainted(w));
    expectTrue(kept.part(kCellX[0], kRowY[1], 16, 16) == animalCell(3), "the second row's first entry");
    expectTrue(kept.part(kMarkX[1], kRowY[0], 18, 18) == bmpAsset("cross.bmp"), "the first row's cross");

    w.click(f->BtnPause);
    const Pixels paused = board(repainted(w));
    expectTrue(!(paused.part(kCellX[0], kRowY[0], 16, 16) == animalCell(6)), "the board is hidden while paused");
    w.click(f->BtnPause);
    expectTrue(board(repainted(w)) == kept, "shown again after resuming");

    // The end of a game leaves the board alone; only the next Start clears it.
    f->Finished();
    expectTrue(board(repainted(w)) == kept, "kept at the end of the game");
    f->Startup();
    expectTrue(boardPicture(f) == Pixels(258, 255, clWhite), "cleared by Start");
    expectEqual(f->WriteCursor.Left, 5, "the cursor's left");
    expectEqual(f->WriteCursor.Top, 2, "the cursor's top");
}

void answerStripDrawnOnceUntilReset()
{
    DialogRecorder dialogs;
    NullGame w;
    TForm1 *f = w.get();
    f->Startup();
    w.setAnswer({5, 3, 6, 1});
    expectTrue(!f->AnswerShown, "not shown during the game");
    f->Finished();
    expectTrue(f->AnswerShown, "shown at the end");
    expectTrue(stripShows(strip(onScreen(w)), {5, 3, 6, 1}), "the answer on the strip");

    // A repaint of the first cell only: that cell is blank, the others still show. (A real
    // window covering the strip is the end-to-end test test_cover.sh.)
    const Pixels partly = strip(exposed(w, Bounds(kStrip.X + kStripX[0], kStrip.Y + 2, 16, 16)));
    expectTrue(partly.part(kStripX[0], 2, 16, 16) == Pixels(16, 16, clWhite), "the repainted cell blank");
    for (int i = 1; i < 4; ++i)
        expectTrue(partly.part(kStripX[i], 2, 16, 16) == animalCell(std::array{5, 3, 6, 1}[size_t(i)]),
                   "cell " + std::to_string(i + 1) + " still shows");
    expectTrue(f->PaintBox2->HoldsDrawing(), "some of the drawing still shows");

    // A repaint of the whole window blanks the strip; the flag stays.
    const Pixels whole = strip(repainted(w));
    expectTrue(!f->PaintBox2->HoldsDrawing(), "nothing of the drawing shows");
    expectTrue(stripBlank(whole), "blank after a whole repaint");
    expectTrue(!stripFilledWhite(whole), "Shape2's outline shows again");
    expectTrue(f->AnswerShown, "the flag stays");
    f->ShowAnswer();
    expectTrue(stripBlank(strip(onScreen(w))), "drawn only once until reset");

    // A new game resets the flag.
    f->Startup();
    expectTrue(!f->AnswerShown, "reset by Start");
    expectTrue(stripFilledWhite(strip(onScreen(w))), "Start fills the strip white");
    w.setAnswer({2, 4, 1, 3});
    f->ShowAnswer();
    expectTrue(stripShows(strip(onScreen(w)), {2, 4, 1, 3}), "drawn again after Start");

    // The component lookup ignores case and stops at the first name it can't find.
    f->Startup();
    w.setAnswer({6, 2, 0, 4});
    f->Image2->Name = "IMAGE2";
    f->ShowAnswer();
    expectTrue(f->AnswerShown, "shown as far as the lookup went");
    const Pixels s = strip(onScreen(w));
    expectTrue(s.part(kStripX[0], 2, 16, 16) == animalCell(6), "slot 1");
    expectTrue(s.part(kStripX[1], 2, 16, 16) == animalCell(2), "slot 2, found without regard to case");
    expectTrue(s.part(kStripX[2], 2, 16, 16) == Pixels(16, 16, clWhite), "slot 3: no Image0");
    expectTrue(s.part(kStripX[3], 2, 16, 16) == Pixels(16, 16, clWhite), "slot 4: the lookup stopped");
}

void revealKeyBeforeFirstGame()
{
    DialogRecorder dialogs;
    NullGame w;
    TForm1 *f = w.get();
    expectTrue(!stripFilledWhite(strip(onScreen(w))), "Shape2's outline at first");
    bool midShown = true;
    Pixels mid;
    Later during(50, [&] {
        midShown = f->AnswerShown;
        mid = strip(onScreen(w));
    });
    w.key('Z', kReveal);
    expectTrue(during.ran, "the loop ran inside the wait");
    expectTrue(!midShown && stripBlank(mid), "nothing to show before the first game");
    expectTrue(!f->AnswerShown, "not shown");
    const Pixels after = strip(onScreen(w));
    expectTrue(stripBlank(after), "blank after the wait");
    expectTrue(stripFilledWhite(after), "the wait ends by filling the strip white");
    expectTrue(dialogs.shown.empty(), "no message");
}

void revealKeyDuringGame()
{
    DialogRecorder dialogs;
    NullGame w;
    TForm1 *f = w.get();
    f->Startup();
    w.setAnswer({4, 1, 6, 3});
    w.doubleClick(f->Image2);
    // The Z presses that reach the focused control, and whether the answer was shown then.
    TCustomControl *focused = f->ActiveControl();
    expectTrue(focused != nullptr, "a control has the focus");
    std::vector<bool> keys;
    if (focused) {
        const TKeyEvent before = focused->OnKeyDown;
        focused->OnKeyDown = [&, before](TObject *sender, Word &key, TShiftState shift) {
            if (key == 'Z')
                keys.push_back(f->AnswerShown);
            if (before)
                before(sender, key, shift);
        };
    }

    bool midShown = false, midRunning = false;
    Pixels mid;
    Later during(50, [&] {
        midShown = f->AnswerShown;
        midRunning = gameState(f, true) == GameState::Running;
        mid = strip(onScreen(w));
    });
    const uint32_t start = w.port.TickCount();
    w.key('Z', kReveal);
    const uint32_t waited = TickDiff(w.port.TickCount(), start);
    expectTrue(during.ran, "the loop ran inside the wait");
    expectTrue(midShown, "shown during the wait");
    expectTrue(midRunning, "the game goes on inside the wait");
    expectTrue(stripShows(mid, {4, 1, 6, 3}), "the answer on the strip during the wait");
    // The first check from 150 ticks of the port's clock, which wakes the wait when it is due.
    expectEqual(waited, 150u, "the wait's length");
    expectTrue(!f->AnswerShown, "not shown after the wait");
    expectTrue(stripBlank(strip(onScreen(w))), "blank after the wait");
    expectEqual(stateName(gameState(f, true)), std::string("running"), "still running");
    expectEqual(f->EntryNo, 2, "the row in progress kept");

    // The key went on to the focused control, after the wait.
    expectTrue(keys == std::vector<bool>{false}, "the key reached the focused control once, after the wait");
}

void revealWaitEndsAtTheFirstCheckFrom150Ticks()
{
    // The tick counter is the test's and a sleep lasts what the wait asks for: the strip is
    // cleared at the first check at which 150 ticks have passed, not a tick later.
    struct Case {
        const char *name;
        uint32_t start;
        std::vector<uint32_t> events; // after the key, when an event wakes the wait
        std::vector<uint32_t> woke;   // after the key, where each of its sleeps ended
    };
    const Case cases[] = {
        {"nothing happening: one sleep, to 150", 5000u, {}, {150}},
        {"an event at 149 does not end it", 5000u, {149}, {149, 150}},
        {"events at 1, 60 and 149", 5000u, {1, 60, 149}, {1, 60, 149, 150}},
        {"across the wrap", 0xFFFFFFC0u, {149}, {149, 150}},
    };
    for (const Case &c : cases) {
        checkContext = std::string("revealWaitEndsAtTheFirstCheckFrom150Ticks, ") + c.name;
        DialogRecorder dialogs;
        NullGame w;
        TForm1 *f = w.get();
        f->Startup();
        f->Timer1->SetEnabled(false); // no tick in the way
        std::vector<uint32_t> at;
        for (uint32_t e : c.events)
            at.push_back(c.start + e);
        FakeTicks ticks(c.start, at);
        std::vector<bool> shownWhileAsleep;
        ticks.onSleep = [&] { shownWhileAsleep.push_back(f->AnswerShown); };
        Word key = 'Z';
        f->FormKeyDown(f, key, kReveal);
        std::vector<uint32_t> wokeAfter;
        for (uint32_t t : ticks.woke)
            wokeAfter.push_back(TickDiff(t, c.start));
        expectTrue(wokeAfter == c.woke, "where the sleeps ended");
        expectTrue(shownWhileAsleep == std::vector<bool>(c.woke.size(), true), "still shown at every sleep");
        expectTrue(!f->AnswerShown, "not shown after the wait");
    }
}

void revealKeyAfterGame()
{
    DialogRecorder dialogs;
    NullGame w;
    TForm1 *f = w.get();
    f->Startup();
    w.setAnswer({3, 5, 2, 6});
    f->Finished();
    expectTrue(stripShows(strip(onScreen(w)), {3, 5, 2, 6}), "the answer at the end");

    // Nothing new is drawn; when the wait ends the answer disappears.
    bool midShown = false;
    {
        Later during(50, [&] { midShown = f->AnswerShown; });
        w.key('Z', kReveal);
        expectTrue(during.ran, "the loop ran inside the first wait");
    }
    expectTrue(midShown, "still shown during the wait");
    expectTrue(!f->AnswerShown, "not shown after it");
    expectTrue(stripBlank(strip(onScreen(w))), "blank after it");

    // Pressed again, it shows the answer for the wait.
    Pixels mid;
    Later during(50, [&] { mid = strip(onScreen(w)); });
    w.key('Z', kReveal);
    expectTrue(during.ran, "the loop ran inside the second wait");
    expectTrue(stripShows(mid, {3, 5, 2, 6}), "shown again during the second wait");
    expectTrue(stripBlank(strip(onScreen(w))), "blank after the second wait");
    expectEqual(stateName(gameState(f, true)), std::string("over"), "still over");
}

void otherKeysDoNothing()
{
    struct Case {
        const char *name;
        Word key;
        TShiftState shift;
    };
    const Case cases[] = {
        {"Ctrl+Shift+Alt+Z", 'Z', ssCtrl | ssShift | ssAlt},
        {"Ctrl+Z", 'Z', ssCtrl},
        {"Alt+Z", 'Z', ssAlt},
        {"Z", 'Z', 0},
        {"Ctrl+Alt+X", 'X', ssCtrl | ssAlt},
    };
    for (const Case &c : cases) {
        checkContext = std::string("otherKeysDoNothing, ") + c.name;
        DialogRecorder dialogs;
        NullGame w;
        TForm1 *f = w.get();
        f->Startup();
        w.setAnswer({1, 6, 2, 5});
        f->Finished();
        const uint32_t start = w.port.TickCount();
        w.key(c.key, c.shift);
        expectTrue(TickDiff(w.port.TickCount(), start) < 150, "no wait");
        expectTrue(f->AnswerShown, "still shown");
        expectTrue(stripShows(strip(onScreen(w)), {1, 6, 2, 5}), "the answer still on the strip");
        expectTrue(dialogs.shown.empty(), "no message");
    }
}

void gameEndingInsideRevealWait()
{
    DialogRecorder dialogs;
    NullGame w;
    TForm1 *f = w.get();
    f->Startup();
    w.setAnswer({1, 2, 3, 4});
    for (int a : {1, 2, 3})
        w.doubleClick(f->AnimalImage(a));
    bool shownAtWin = false;
    dialogs.onShow = [&](const DialogRequest &) { shownAtWin = f->AnswerShown; };
    Later during(30, [&] { w.doubleClick(f->Image4); });
    w.key('Z', kReveal);
    expectTrue(during.ran, "the double click came inside the wait");
    expectEqual(stateName(gameState(f, true)), std::string("over"), "won");
    expectTrue(!dialogs.shown.empty() && dialogs.shown[0].text.starts_with("Congraulation! You Win The Game In "), "the win message");
    expectTrue(shownAtWin, "the answer shown at the win");
    // Finished drew nothing, and the wait's end cleared the strip: the answer is not shown.
    expectTrue(!f->AnswerShown, "not shown after the wait");
    expectTrue(stripBlank(strip(onScreen(w))), "blank after the wait");
}

void startAndSecondRevealInsideWait()
{
    DialogRecorder dialogs;
    NullGame w;
    TForm1 *f = w.get();
    f->Startup();
    w.setAnswer({2, 3, 4, 5});
    // A Start inside the wait begins the new game; a second reveal key nests its own wait.
    bool innerShown = false, innerRan = false;
    Later during(30, [&] {
        w.click(f->btnStart);
        w.setAnswer({6, 5, 4, 3});
        Later inner(20, [&] { innerShown = stripShows(strip(onScreen(w)), {6, 5, 4, 3}); });
        w.key('Z', kReveal);
        innerRan = inner.ran;
    });
    const uint32_t start = w.port.TickCount();
    w.key('Z', kReveal);
    const uint32_t waited = TickDiff(w.port.TickCount(), start);
    expectTrue(during.ran && innerRan, "both waits ran the loop");
    expectTrue(innerShown, "the new game's answer shown in the inner wait");
    // The inner wait began 30 ms into the outer one and ends 150 ms later; the outer one ends
    // at its first check after that.
    expectEqual(waited, 180u, "the outer wait's length");
    expectTrue(!f->AnswerShown, "not shown after the waits");
    expectTrue(stripBlank(strip(onScreen(w))), "blank after the waits");
    expectEqual(stateName(gameState(f, true)), std::string("running"), "the new game runs");
    expectEqual(f->Seconds, 0, "at 0 seconds");
}

} // namespace

int main()
{
    runTest("boardPixelsThroughEightRows", boardPixelsThroughEightRows);
    runTest("boardKeptAcrossPauseAndRepaint", boardKeptAcrossPauseAndRepaint);
    runTest("answerStripDrawnOnceUntilReset", answerStripDrawnOnceUntilReset);
    runTest("revealKeyBeforeFirstGame", revealKeyBeforeFirstGame);
    runTest("revealKeyDuringGame", revealKeyDuringGame);
    runTest("revealWaitEndsAtTheFirstCheckFrom150Ticks", revealWaitEndsAtTheFirstCheckFrom150Ticks);
    runTest("revealKeyAfterGame", revealKeyAfterGame);
    runTest("otherKeysDoNothing", otherKeysDoNothing);
    runTest("gameEndingInsideRevealWait", gameEndingInsideRevealWait);
    runTest("startAndSecondRevealInsideWait", startAndSecondRevealInsideWait);
    return checksResult();
}
