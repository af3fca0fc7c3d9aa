// The game clock, the win report and the best-time record, with the settings file behind it.
#include "tests/support/NullGame.h"
#include "tests/support/Pixels.h"
#include "tests/support/PlainCheck.h"
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// The win message exactly as the tests compare it, spelling included. The seconds are plain
// decimal without padding, so a win at once reads "0 Sec" although the clock's label shows "000".
std::string winText(int s)
{
    return "Congraulation! You Win The Game In " + std::to_string(s) + " Sec";
}
// The message expected after winText when the record falls. The break between its two sentences is
// "\r\n" within one string, so a changed line ending in the game fails the comparison.
std::string recordText(int s)
{
    return "Another Congraulation! You have broken the best time record\r\nNow the best is " + std::to_string(s) + " Sec";
}
const std::string kTimeOut = "Time Out, You lost the game.";

// Cuts one 32 x 32 frame out of the horizontal strip. Frames count from 1, as LogoFrame does once
// the clock has ticked: frame 3 starts at x = 32 * 2 = 64. Frame 0, the state before the first
// tick, has no place in the strip.
Pixels logoFrame(int n)
{
    return bmpAsset("logo.bmp").part(32 * (n - 1), 0, 32, 32);
}

// Takes the pixels from the picture the control holds, not from the painted window, so no repaint
// is needed first. The callers use it only after a tick, when the picture is a bitmap and no
// longer the icon.
Pixels image8(const TForm1 *f)
{
    return pixelsOf(f->Image8->Picture().Surface());
}

// Wins in one row by fixing the answer and then entering the same four values, so the drawn answer
// does not matter. The callers start a game first, since starting one afterwards would replace
// what is set here.
void winRow(NullGame &w)
{
    w.setAnswer({2, 6, 1, 4});
    w.enterRow({2, 6, 1, 4});
}

// The settings file of this scope. The tests pass their NullGame straight in, so file and window
// belong to the same settings directory.
std::filesystem::path iniPath(const NullPortScope &s)
{
    return s.settings / "Zoravel.Ini";
}

// Binary mode keeps "\r\n" as two bytes, which the byte-for-byte comparison at the close relies
// on. A file that cannot be opened gives "<missing>", which differs from the empty string of an
// empty file and shows up in the failure text.
std::string readAll(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file, in binary mode so that the line endings of a test case arrive as
// written. The stream closes on return, before a following remake reads the file.
void writeAll(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    expectTrue(bool(out), "written: " + path.filename().string());
}

// The game window made again, as at the next run: it reads the settings file as it is now.
void remake(NullGame &w, bool show)
{
    // The old window is destroyed before the new one is made, so two never exist side by side. Any
    // TForm1 pointer taken earlier dangles from here on: fetch it again with get() after a remake.
    w.form.reset();
    w.form = std::make_unique<TForm1>();
    if (show) {
        w->Show();
        w.settle();
    }
}

// Lets the port's clock run a millisecond at a time until `done` holds, for `limit` ms at most;
// the milliseconds it took.
uint32_t runUntil(NullPortScope &s, const std::function<bool()> &done, uint32_t limit)
{
    const uint32_t start = s.port.TickCount();
    // The condition is tested before time moves, so one that already holds costs 0 ms. Steps of 1
    // ms make the result exact enough to compare with 400 or 1000. At the limit the loop just
    // ends, so callers also check that the awaited state was reached.
    while (!done() && TickDiff(s.port.TickCount(), start) < limit)
        s.run(1);
    return TickDiff(s.port.TickCount(), start);
}

// Checks the padding of the clock's label through the tick handler, since the number to show is
// reached by counting and not by setting the label.
void threeDigitFormat()
{
    struct Case {
        int value;
        const char *shown;
    };
    const Case cases[] = {{0, "000"}, {7, "007"}, {42, "042"}, {998, "998"}, {1234, "1234"}, {-5, "-005"}};
    for (const Case &c : cases) {
        // The same through the clock: the tick that reaches the value shows it.
        if (c.value < 1 || c.value == 999)
            continue;
        checkContext = std::string("threeDigitFormat, ") + c.shown;
        DialogRecorder dialogs;
        NullGame w(false);
        // One short of the wanted value, because the tick counts first and shows afterwards: 41
        // becomes 42 and reads "042". From 1233 the label must read "1234", so three digits are a
        // minimum width and nothing is cut off.
        w->Seconds = c.value - 1;
        w->Timer1Timer(w->Timer1);
        expectEqual(w->Label1->Caption(), std::string(c.shown), "the clock");
    }
}

void tickCountsAndShows()
{
    // Declared before the game and therefore destroyed after it, so the recorder still exists
    // while the window is torn down. The other tests keep this order too.
    DialogRecorder dialogs;
    NullGame w(false);
    TForm1 *f = w.get();
    expectEqual(f->Label1->Caption(), std::string("000"), "at first");
    f->Startup();
    f->Timer1Timer(f->Timer1);
    expectEqual(f->Seconds, 1, "a second counted");
    expectEqual(f->Label1->Caption(), std::string("001"), "and shown");
    // A new game keeps showing the last count until its first tick.
    for (int i = 0; i < 5; ++i)
        f->Timer1Timer(f->Timer1);
    f->Startup();
    expectEqual(f->Seconds, 0, "a new game at 0");
    expectEqual(f->Label1->Caption(), std::string("006"), "the last count still shown");
    f->Timer1Timer(f->Timer1);
    expectEqual(f->Label1->Caption(), std::string("001"), "the new game's first tick");
    expectTrue(dialogs.shown.empty(), "no message");
}

// Walks over the limit one tick at a time: 997 to 998 is an ordinary tick that updates the label,
// 998 to 999 ends the game. Seconds does reach 999, but the label stays at "998".
void timeOutAt999()
{
    DialogRecorder dialogs;
    NullGame w(false);
    TForm1 *f = w.get();
    f->Startup();
    f->Seconds = 997;
    f->Timer1Timer(f->Timer1);
    expectEqual(f->Label1->Caption(), std::string("998"), "998");
    expectTrue(dialogs.shown.empty(), "no message at 998");

    // These hold what is true while the message is open, which cannot be told once it has closed.
    // They start as false and empty, so the checks below fail if no message comes at all.
    bool clockStopped = false;
    std::string shownMeanwhile;
    dialogs.onShow = [&](const DialogRequest &) {
        clockStopped = !f->Timer1->Enabled();
        shownMeanwhile = f->Label1->Caption();
    };
    f->Timer1Timer(f->Timer1);
    expectTrue(dialogs.texts() == std::vector<std::string>{kTimeOut}, "the time-out message alone");
    // The test for empty guards the index, so a missing message is reported as a failed check and
    // does not read past the vector.
    expectTrue(!dialogs.shown.empty() && dialogs.shown[0].kind == DialogRequest::Plain, "a plain message");
    expectTrue(clockStopped, "stopped before the message");
    expectEqual(shownMeanwhile, std::string("998"), "the display while the message is open");
    expectEqual(f->Label1->Caption(), std::string("998"), "the display afterwards");
    expectEqual(f->Seconds, 999, "Seconds");
    expectEqual(stateName(gameState(f, true)), std::string("over"), "over");
    expectTrue(f->AnswerShown, "the answer shown");
}

// Follows the logo over three games. Each tick moves it on by one, in the order 1, 2, 3, 1, and
// starting a game leaves it where it was.
void logoCyclesAcrossGames()
{
    DialogRecorder dialogs;
    NullGame w(false);
    TForm1 *f = w.get();
    expectEqual(f->LogoFrame, 0, "no frame at first");
    expectTrue(f->Image8->Picture().IsIcon(), "the logo icon until the first tick");
    // Checks that the strip could be read before its frames serve as the expected pixels below.
    expectEqual(logoFrame(1).width, 32, "the logo strip read");
    f->Startup();
    for (int n : {1, 2, 3, 1, 2}) {
        f->Timer1Timer(f->Timer1);
        expectEqual(f->LogoFrame, n, "the frame");
        expectTrue(f->Image8->Picture().IsBitmap(), "a bitmap");
        expectTrue(image8(f) == logoFrame(n), "frame " + std::to_string(n) + "'s pixels");
    }
    // Never reset: the next game goes on from frame 2, also through the time-out tick.
    f->Startup();
    expectEqual(f->LogoFrame, 2, "kept by Start");
    expectTrue(image8(f) == logoFrame(2), "frame 2 still shown");
    // The next tick is the one that times out, yet the logo must still move from 2 to 3: the frame
    // turns on that tick although the clock's label does not.
    f->Seconds = 998;
    f->Timer1Timer(f->Timer1);
    expectTrue(dialogs.texts() == std::vector<std::string>{kTimeOut}, "the time-out");
    expectEqual(f->LogoFrame, 3, "turned on the time-out tick");
    expectTrue(image8(f) == logoFrame(3), "frame 3's pixels");
    f->Startup();
    f->Timer1Timer(f->Timer1);
    expectEqual(f->LogoFrame, 1, "round again");
    expectTrue(image8(f) == logoFrame(1), "frame 1's pixels");
}

// A record needs a time strictly below the best one. With a best of 5, 4 s breaks it and 5 s does
// not; a best of 0 or less cannot be beaten, because 0 s is the quickest win tried.
void records()
{
    struct Case {
        const char *name;
        int best, seconds;
        bool record;
    };
    const Case cases[] = {
        {"no record yet, win at 0 s", 999, 0, true}, {"one second better", 5, 4, true},
        {"equal time", 5, 5, false},                 {"slower", 5, 6, false},
        {"best 0 never beaten", 0, 0, false},        {"negative best never beaten", -3, 0, false},
        {"best 1 beaten at 0 s", 1, 0, true},
    };
    for (const Case &c : cases) {
        checkContext = std::string("records, ") + c.name;
        DialogRecorder dialogs;
        NullGame w(false);
        TForm1 *f = w.get();
        f->Startup();
        f->BestTime = c.best;
        // A marker text that the game would not produce, so an untouched label can be told from
        // one rewritten with the same number.
        f->lblBestTime->SetCaption("old");
        f->Seconds = c.seconds;
        bool clockStopped = false;
        std::vector<int> wonWhileOpen; // what a session ending under each message saves
        // Runs once for each message and notes what BestTimeWon gives at that moment, since a
        // session may end while a message is still open.
        dialogs.onShow = [&](const DialogRequest &) {
            clockStopped = !f->Timer1->Enabled();
            wonWhileOpen.push_back(f->BestTimeWon());
        };
        f->GetToState(9);
        expectTrue(clockStopped, "the clock stopped before the messages");
        // One entry for each message, all with the final best time. Best 5 and a win at 4 s give
        // {4, 4}, so the new record already counts under the first message, before the second
        // announces it. A win at 6 s gives {5}.
        expectTrue(wonWhileOpen == std::vector<int>(c.record ? 2 : 1, c.record ? c.seconds : c.best), "saved under the messages");
        expectEqual(f->BestTimeWon(), f->BestTime, "saved afterwards");
        std::vector<std::string> expected{winText(c.seconds)};
        if (c.record)
            expected.push_back(recordText(c.seconds));
        expectTrue(dialogs.texts() == expected, "the messages");
        expectEqual(f->BestTime, c.record ? c.seconds : c.best, "BestTime");
        std::string shown = std::to_string(c.seconds);
        // Pads to three digits, so "4" gets two zeros and becomes "004". The min keeps the
        // unsigned subtraction from wrapping if the text is longer than three characters.
        shown.insert(0, 3 - std::min<size_t>(3, shown.size()), '0');
        expectEqual(f->lblBestTime->Caption(), c.record ? shown : std::string("old"), "the best-time display");
        expectTrue(!std::filesystem::exists(iniPath(w)), "a record is saved at close, not here");
    }
}

// The quickest possible win, played by a click and an entered row instead of direct calls. It has
// to finish before the first tick. With no settings file the best time is 999, so 0 s is a record
// and the label goes from "999" to "000".
void winAtZeroSecondsThroughWindow()
{
    DialogRecorder dialogs;
    NullGame w;
    TForm1 *f = w.get();
    expectEqual(f->lblBestTime->Caption(), std::string("999"), "no settings file");
    w.click(f->btnStart);
    winRow(w);
    expectTrue(dialogs.texts() == (std::vector<std::string>{winText(0), recordText(0)}), "the win and the record");
    expectTrue(dialogs.shown.size() == 2 && dialogs.shown[1].kind == DialogRequest::Plain, "a plain message");
    expectEqual(f->lblBestTime->Caption(), std::string("000"), "the record shown");
    expectEqual(stateName(gameState(f, true)), std::string("over"), "over");
}

// What the window makes of the Best value. A missing file, section or usable number falls back to
// 999; a number that can be read is taken as it is, even 0 or a negative one.
void bestTimeLoaded()
{
    struct Case {
        const char *name;
        const char *file; // nullptr: none
        int best;
        const char *shown;
    };
    // Hex is accepted in two spellings: 0x1F is 16 + 15 = 31 and $2a is 32 + 10 = 42. Case and
    // blanks around the equals sign do not matter. The whole value must be a number, so "12s" is
    // not read as 12, and [Times] does not pass for [Time].
    const Case cases[] = {
        {"missing file", nullptr, 999, "999"},
        {"plain", "[Time]\r\nBest=123\r\n", 123, "123"},
        {"hex with 0x", "[Time]\nBest=0x1F\n", 31, "031"},
        {"hex with $", "[time]\nbest = $2a\n", 42, "042"},
        {"digits then junk", "[Time]\nBest=12s\n", 999, "999"},
        {"empty value", "[Time]\nBest=\n", 999, "999"},
        {"zero", "[Time]\nBest=0\n", 0, "000"},
        {"negative", "[Time]\nBest=-5\n", -5, "-005"},
        {"other section only", "[Times]\nBest=5\n", 999, "999"},
    };
    for (const Case &c : cases) {
        checkContext = std::string("bestTimeLoaded, ") + c.name;
        DialogRecorder dialogs;
        NullGame w(false);
        if (c.file)
            writeAll(iniPath(w), c.file);
        // The window made with the game has already looked for the file, so only a new one sees
        // what was just written.
        remake(w, false);
        expectEqual(w->BestTime, c.best, "BestTime");
        expectEqual(w->lblBestTime->Caption(), std::string(c.shown), "shown");
        expectTrue(dialogs.shown.empty(), "no message");
    }
}

// Follows one record from the file through a win and a close into the next window, and checks that
// the win alone leaves the file untouched.
void closeSavesBestTime()
{
    // 0x3E7 is 3 * 256 + 14 * 16 + 7 = 999. The comment line, the blanks around the value and the
    // second section are there to show that saving leaves them alone.
    const std::string before = "; mine\r\n[Time]\r\nBest = 0x3E7 \r\n\r\n[Other]\r\nx=1\r\n";
    DialogRecorder dialogs;
    NullGame w(false);
    writeAll(iniPath(w), before);
    remake(w, true);
    TForm1 *f = w.get();
    expectEqual(f->BestTime, 999, "read as 999");
    f->Startup();
    f->Seconds = 41;
    winRow(w);
    expectEqual(f->BestTime, 41, "the record");
    expectEqual(readAll(iniPath(w)), before, "not saved yet");
    expectTrue(f->Close(), "closed");
    // Only the value changes, and it comes back in decimal although it was read as hex. The blank
    // after it, the empty line and [Other] stay byte for byte.
    expectEqual(readAll(iniPath(w)), std::string("; mine\r\n[Time]\r\nBest = 41 \r\n\r\n[Other]\r\nx=1\r\n"), "saved at the close");
    // Written at every close, and read back by the next window.
    remake(w, false);
    expectEqual(w->BestTime, 41, "read back");
    expectEqual(w->lblBestTime->Caption(), std::string("041"), "and shown");
}

// A close that cannot save must tell the player and keep the window open, so that the best time is
// not lost silently.
void failedSaveShowsErrorBox()
{
    DialogRecorder dialogs;
    NullGame w;
    // A regular file where the settings directory should be: no one can write there.
    const std::filesystem::path blocker = w.settings / "blocker";
    writeAll(blocker, "x");
    // Redirected only after the window was made, so loading was not affected and the save at the
    // close is the first to meet the blocked path.
    w.port.Settings = (blocker / "config").string();
    expectTrue(!w->Close(), "the close is abandoned");
    expectEqual(dialogs.shown.size(), size_t(1), "one box");
    if (!dialogs.shown.empty()) {
        expectTrue(dialogs.shown[0].kind == DialogRequest::Error, "an error box");
        expectEqual(dialogs.shown[0].caption, std::string("Zoravel"), "its caption");
        expectEqual(dialogs.shown[0].text, std::string("Unable to write to Zoravel.Ini."), "its text");
    }
    // Both sides are asked, the form's own flag and the port's window, since one could be hidden
    // without the other.
    const core::TNullPort::Window *pw = w.window(w.get());
    expectTrue(w->Visible() && pw && pw->Shown, "the window stays");
}

// Starting again in the middle of a second sets the count to 0 but does not restart the timer.
// After 600 ms the tick is due in 1000 - 600 = 400 ms; a restarted timer would need 1000.
void startDuringGameKeepsRhythm()
{
    DialogRecorder dialogs;
    NullGame w(false);
    TForm1 *f = w.get();
    f->Startup();
    w.run(600);
    expectEqual(f->Seconds, 0, "no tick in 600 ms");
    f->Startup(); // the clock runs on: its next tick is 400 ms away
    const uint32_t took = runUntil(w, [f] { return f->Seconds == 1; }, 3000);
    expectEqual(f->Seconds, 1, "a tick came");
    expectEqual(took, 400u, "the timer's rhythm kept");
    expectEqual(f->Label1->Caption(), std::string("001"), "001 shown");
}

// Pausing stops the count and the logo together, and resuming begins a new full second.
void pauseStopsClockAndLogo()
{
    DialogRecorder dialogs;
    NullGame w;
    TForm1 *f = w.get();
    f->Startup();
    // Stops on the very millisecond of the tick, so the pause begins at a known point of the
    // second.
    runUntil(w, [f] { return f->Seconds == 1; }, 3000);
    expectEqual(f->Seconds, 1, "the first tick");
    const int frame = f->LogoFrame;
    w.click(f->BtnPause);
    // Longer than one interval, so a clock that still ran would have ticked by now.
    w.run(1200);
    expectEqual(f->Seconds, 1, "no tick while paused");
    expectEqual(f->LogoFrame, frame, "the logo stands still");
    w.click(f->BtnPause);
    const uint32_t took = runUntil(w, [f] { return f->Seconds == 2; }, 3000);
    expectEqual(f->Seconds, 2, "a tick after resuming");
    // A timer that had kept its rhythm under the pause would tick after about 2000 - 1200 = 800
    // ms, so 1000 shows that it was started afresh.
    expectEqual(took, 1000u, "resume starts a full second");
    // The step wraps at three: frame 1 goes to 2, and 3 goes to 3 % 3 + 1 = 1.
    expectEqual(f->LogoFrame, frame % 3 + 1, "the logo turns on");
}

} // namespace

// A test runs only if it is listed here. Each builds its own game, so none depends on what an
// earlier one left behind. The result of the checks becomes the exit code.
int main()
{
    runTest("threeDigitFormat", threeDigitFormat);
    runTest("tickCountsAndShows", tickCountsAndShows);
    runTest("timeOutAt999", timeOutAt999);
    runTest("logoCyclesAcrossGames", logoCyclesAcrossGames);
    runTest("records", records);
    runTest("winAtZeroSecondsThroughWindow", winAtZeroSecondsThroughWindow);
    runTest("bestTimeLoaded", bestTimeLoaded);
    runTest("closeSavesBestTime", closeSavesBestTime);
    runTest("failedSaveShowsErrorBox", failedSaveShowsErrorBox);
    runTest("startDuringGameKeepsRhythm", startDuringGameKeepsRhythm);
    runTest("pauseStopsClockAndLogo", pauseStopsClockAndLogo);
    return checksResult();
}
