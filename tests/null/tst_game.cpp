// Game state and scoring: the state table, row entry, scoring and the ends of a game.
#include "game/rules/Answer.h"
#include "game/rules/Score.h"
#include "platform/SystemTime.h"
#include "tests/support/NullGame.h"
#include "tests/support/PlainCheck.h"
#include <array>
#include <set>
#include <vector>

namespace {

std::vector<int> values(const int32_t *a, int n)
{
    return std::vector<int>(a, a + n);
}

void scoring()
{
    struct Case {
        const char *name;
        std::array<int, 4> answer, row;
        int ticks, crosses;
    };
    // Worked out by hand: ticks = same animal at same place, crosses = answer animal elsewhere.
    const Case cases[] = {
        {"all right", {1, 2, 3, 4}, {1, 2, 3, 4}, 4, 0},
        {"two swapped, two outsiders", {1, 2, 3, 4}, {2, 1, 5, 6}, 0, 2},
        {"all four misplaced", {1, 2, 3, 4}, {2, 1, 4, 3}, 0, 4},
        {"one tick one cross", {1, 2, 3, 4}, {1, 5, 6, 2}, 1, 1},
        {"two ticks two crosses", {6, 3, 5, 1}, {6, 3, 1, 5}, 2, 2},
        {"three ticks", {6, 3, 5, 1}, {6, 3, 5, 2}, 3, 0},
        {"cycle of three", {2, 4, 6, 1}, {4, 6, 2, 3}, 0, 3},
        {"outsiders first", {2, 4, 6, 1}, {3, 5, 1, 2}, 0, 2},
    };
    for (const Case &c : cases) {
        checkContext = std::string("scoring, ") + c.name;
        int32_t a[4], r[4];
        for (int i = 0; i < 4; ++i) {
            a[i] = c.answer[i];
            r[i] = c.row[i];
        }
        const RowScore score = ScoreRow(a, r);
        expectTrue(score == (RowScore{c.ticks, c.crosses}), "the score");

        // The same row entered through the window: the marks appear and the row moves on.
        DialogRecorder dialogs;
        NullGame w;
        w->Startup();
        w.setAnswer(c.answer);
        w.enterRow(c.row);
        expectEqual(w->EntryNo, 1, "EntryNo");
        expectEqual(w->RowNo, 2, "RowNo");
        expectEqual(stateName(gameState(w.get(), true)), stateName(c.ticks == 4 ? GameState::Over : GameState::Running), "state");
    }
}

void lifecycle()
{
    DialogRecorder dialogs;
    NullGame w;
    TForm1 *f = w.get();
    expectEqual(stateName(gameState(f, false)), std::string("idle"), "at first");
    expectTrue(f->btnStart->Enabled(), "Start enabled");

    w.click(f->btnStart);
    expectEqual(stateName(gameState(f, true)), std::string("running"), "after Start");
    expectEqual(f->EntryNo, 1, "EntryNo");
    expectEqual(f->RowNo, 1, "RowNo");
    expectEqual(f->Seconds, 0, "Seconds");

    w.doubleClick(f->Image3);
    expectEqual(f->EntryNo, 2, "entered");
    w.click(f->BtnPause);
    expectEqual(stateName(gameState(f, true)), std::string("paused"), "after Pause");
    // Disabled animals take no double click while paused.
    w.doubleClick(f->Image4);
    expectEqual(f->EntryNo, 2, "nothing entered while paused");
    w.click(f->BtnPause);
    expectEqual(stateName(gameState(f, true)), std::string("running"), "after resuming");
    expectEqual(f->EntryNo, 2, "the row in progress survives pause and resume");
    expectEqual(f->RowEntries[0], 3, "the entry kept");

    // Start while paused: a new game, running, bevel raised.
    w.click(f->BtnPause);
    w.click(f->btnStart);
    expectEqual(stateName(gameState(f, true)), std::string("running"), "Start while paused");
    expectEqual(f->EntryNo, 1, "a new row");

    // Start while running: a new game at 0 seconds, no question.
    f->Seconds = 17;
    w.click(f->btnStart);
    expectEqual(f->Seconds, 0, "a new game at 0 seconds");
    expectTrue(dialogs.shown.empty(), "no question");

    // A win ends the game at once; the remaining rows stay empty.
    w.setAnswer({4, 5, 6, 1});
    w.enterRow({4, 5, 6, 1});
    expectEqual(stateName(gameState(f, true)), std::string("over"), "after a win");
    expectEqual(f->RowNo, 2, "RowNo after the win");
    expectTrue(f->AnswerShown, "the answer shown");
    expectEqual(dialogs.shown.size(), size_t(2), "win, and the record against 999");
    expectTrue(!dialogs.shown.empty() && dialogs.shown[0].text.starts_with("Congraulation! You Win The Game In "), "the win message");
}

void repeatInRowRefused()
{
    DialogRecorder dialogs;
    NullGame w;
    TForm1 *f = w.get();
    f->Startup();
    w.setAnswer({1, 2, 3, 4});
    w.doubleClick(f->Image5);
    const TRect cursor = f->WriteCursor;
    w.doubleClick(f->Image5);
    expectEqual(f->EntryNo, 2, "the repeat refused");
    expectTrue(f->WriteCursor == cursor, "the cursor stays");
    expectTrue(dialogs.shown.empty(), "no message");
    // The same animal is accepted in the next row.
    for (int a : {6, 1, 2})
        w.doubleClick(f->AnimalImage(a));
    expectEqual(f->EntryNo, 1, "row 1 was 5, 6, 1, 2");
    expectEqual(f->RowNo, 2, "the next row");
    w.doubleClick(f->Image5);
    expectEqual(f->EntryNo, 2, "accepted in the next row");
    expectEqual(f->RowEntries[0], 5, "as its first entry");
}

void doubleClickBeforeTheFirstGameChangesNothing()
{
    // The images are disabled until the first Start; should one be enabled all the same,
    // there is no row to enter into yet.
    DialogRecorder dialogs;
    NullGame w;
    TForm1 *f = w.get();
    for (int n = 1; n <= 6; ++n)
        f->AnimalImage(n)->SetEnabled(true);
    for (int a : {3, 1, 6, 2, 5})
        w.doubleClick(f->AnimalImage(a));
    expectEqual(f->EntryNo, 0, "EntryNo");
    expectEqual(f->RowNo, 0, "RowNo");
    expectTrue(values(f->RowEntries, 4) == std::vector<int>(4, 0), "no entries");
    expectTrue(f->WriteCursor == TRect{}, "no cursor");
    expectTrue(!f->Paintbox1->Picture().HasGraphic(), "nothing drawn on the board");
    expectTrue(dialogs.shown.empty(), "no message");
}

void eighthRowLoss()
{
    DialogRecorder dialogs;
    NullGame w;
    TForm1 *f = w.get();
    f->Startup();
    w.setAnswer({1, 2, 3, 4});
    bool timerStoppedAtMessage = false;
    std::string clockAtMessage;
    dialogs.onShow = [&](const DialogRequest &) {
        timerStoppedAtMessage = !f->Timer1->Enabled();
        clockAtMessage = f->Label1->Caption();
    };
    for (int row = 1; row <= 7; ++row)
        w.enterRow({2, 1, 5, 6});
    expectTrue(dialogs.shown.empty(), "no message in seven rows");
    expectEqual(stateName(gameState(f, true)), std::string("running"), "running after seven rows");
    w.enterRow({2, 1, 5, 6});
    expectTrue(dialogs.texts() == std::vector<std::string>{"You lost! There is no free step left"}, "the loss message alone");
    expectEqual(dialogs.shown.empty() ? std::string() : dialogs.shown[0].caption, std::string("Zoravel"), "its caption");
    expectTrue(!dialogs.shown.empty() && dialogs.shown[0].kind == DialogRequest::Plain, "a plain message");
    expectTrue(timerStoppedAtMessage, "the clock stopped at the message");
    expectEqual(clockAtMessage, f->Label1->Caption(), "the clock unchanged since");
    expectEqual(stateName(gameState(f, true)), std::string("over"), "over");
    expectEqual(f->RowNo, 9, "RowNo");
    expectTrue(f->AnswerShown, "the answer shown");
}

void winInEighthRowHasNoLossMessage()
{
    DialogRecorder dialogs;
    NullGame w;
    TForm1 *f = w.get();
    f->Startup();
    f->BestTime = 0; // no record message either
    w.setAnswer({3, 6, 1, 5});
    for (int row = 1; row <= 7; ++row)
        w.enterRow({6, 3, 5, 1});
    w.enterRow({3, 6, 1, 5});
    expectTrue(dialogs.texts() == std::vector<std::string>{"Congraulation! You Win The Game In 0 Sec"}, "the win message alone");
    expectEqual(stateName(gameState(f, true)), std::string("over"), "over");
    expectEqual(f->RowNo, 9, "RowNo");
}

void getToStateIgnoresUnknownNumbers()
{
    DialogRecorder dialogs;
    NullGame w;
    TForm1 *f = w.get();
    f->Startup();
    w.doubleClick(f->Image2);
    for (uint32_t n : {4u, 5u, 6u, 7u, 8u, 10u, 11u, 1000u, 0xFFFFFFFFu}) {
        f->GetToState(n);
        expectEqual(stateName(gameState(f, true)), std::string("running"), "state " + std::to_string(n));
        expectEqual(f->EntryNo, 2, "EntryNo at state " + std::to_string(n));
        expectEqual(f->Seconds, 0, "Seconds at state " + std::to_string(n));
    }
    expectTrue(dialogs.shown.empty(), "no message");
    f->GetToState(1); // the pause settings alone; the bevel belongs to the Pause button's click
    expectTrue(!f->Timer1->Enabled(), "state 1: timer off");
    expectTrue(animalsEnabled(f, false), "state 1: animals off");
    expectTrue(!f->Paintbox1->Visible(), "state 1: board hidden");
    f->GetToState(2);
    expectEqual(stateName(gameState(f, true)), std::string("running"), "state 2");
    f->GetToState(3);
    expectEqual(stateName(gameState(f, true)), std::string("over"), "state 3");
}

void finishedRaisesThePauseBevel()
{
    // Ended from the paused state (GetToState with 3): the Pause button is disabled and its
    // bevel raised again, and it is drawn so.
    NullGame w;
    TForm1 *f = w.get();
    w.click(f->btnStart);
    w.click(f->BtnPause);
    expectEqual(int(f->BtnPause->BevelStyle()), int(bbLowered), "lowered while paused");
    f->GetToState(3);
    expectTrue(!f->BtnPause->Enabled(), "Pause disabled");
    expectEqual(int(f->BtnPause->BevelStyle()), int(bbRaised), "raised again");
    // The inner ring of the 66 x 56 button: Light top-left, Dark bottom-right when raised.
    const int x = f->BtnPause->Left(), y = f->BtnPause->Top();
    expectEqual(w.pixel(x + 1, y + 1), RGBColor(50, 178, 242), "light top-left");
    expectEqual(w.pixel(x + 64, y + 54), RGBColor(0, 64, 128), "dark bottom-right");
}

void startupReseedsFromTheClock()
{
    // Every new game reseeds from the system time: two windows starting a game in the same
    // millisecond draw the same answer, and the answer is always four different animals.
    DialogRecorder dialogs;
    NullGame w;
    for (int i = 0; i < 50; ++i) {
        w->Startup();
        const std::set<int> distinct(w->Answer, w->Answer + 4);
        expectEqual(distinct.size(), size_t(4), "four different animals");
    }
    // At 13:07:09.654 the seed is 47229654 (milliseconds since midnight), at every Start.
    Seams().SystemTime = [] { return TSystemTime{2024, 2, 4, 29, 13, 7, 9, 654}; };
    std::mt19937 rng(47229654u);
    int32_t expected[4] = {};
    DrawAnswer(expected, rng);
    for (int game = 0; game < 3; ++game) {
        w->Startup();
        expectTrue(values(w->Answer, 4) == values(expected, 4), "the answer of the seed, game " + std::to_string(game + 1));
    }
    Seams().SystemTime = nullptr;
}

} // namespace

int main()
{
    runTest("scoring", scoring);
    runTest("lifecycle", lifecycle);
    runTest("repeatInRowRefused", repeatInRowRefused);
    runTest("doubleClickBeforeTheFirstGameChangesNothing", doubleClickBeforeTheFirstGameChangesNothing);
    runTest("eighthRowLoss", eighthRowLoss);
    runTest("winInEighthRowHasNoLossMessage", winInEighthRowHasNoLossMessage);
    runTest("getToStateIgnoresUnknownNumbers", getToStateIgnoresUnknownNumbers);
    runTest("finishedRaisesThePauseBevel", finishedRaisesThePauseBevel);
    runTest("startupReseedsFromTheClock", startupReseedsFromTheClock);
    return checksResult();
}
