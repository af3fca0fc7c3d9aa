// The application shell: the splash window and its timing, its close request, and the About
// window with its notice, memory figures and keyboard handling.
#include "app/About.h"
#include "app/Splash.h"
#include "platform/MemoryStatus.h"
#include "platform/NumberFormat.h"
#include "tests/support/BmpFile.h"
#include "tests/support/FakeTicks.h"
#include "tests/support/NullGame.h"
#include "tests/support/PlainCheck.h"
#include <filesystem>

namespace {

// Prints the four edges, not a position and size, so a control placed by Bounds(17, 114, 210, 14)
// reads "(17, 114, 227, 128)" in a failure message.
std::string rectText(const TRect &r)
{
    return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " + std::to_string(r.Right) + ", " +
           std::to_string(r.Bottom) + ")";
}

// Compares all four edges as one check and builds the text of both rectangles only on a mismatch,
// so a failure names the whole rectangle once instead of one message per edge.
void expectRect(const TRect &got, const TRect &want, const std::string &what)
{
    if (!(got == want))
        fail(what + " (got " + rectText(got) + ", expected " + rectText(want) + ")");
}

// The game window with its splash, made as the program makes them: the splash lives on after
// the game window, as in the program.
struct WithSplash {
    // Declared before form because members are constructed in declaration order: the callback
    // given to form assigns to this pointer, which must already exist by then. Swapping the two
    // would assign to an unconstructed unique_ptr and would also destroy the splash before the
    // game window.
    std::unique_ptr<TFormSplash> splash;
    TForm1 form;
    // The callback gives the game window a plain pointer while the unique_ptr keeps ownership. It
    // has run by the time the constructor ends, so the tests can read splash as soon as a
    // WithSplash exists.
    WithSplash() : form([this](TForm *game) {
        splash = std::make_unique<TFormSplash>(game);
        return splash.get();
    })
    {
    }
};

// A settings file in the scope's settings directory.
bool settingsWritten(const NullPortScope &scope)
{
    // Looks only at whether the file exists, not at what it holds, which is enough to tell that a
    // run saved nothing.
    return std::filesystem::exists(std::filesystem::path(scope.settings) / "Zoravel.Ini");
}

// Whether the port shows a form's window as a window placed by the window system, centred at
// its first showing.
bool shownCentred(const NullPortScope &scope, const TForm &form)
{
    // The port may have no window for the form, so the pointer is tested first. Placed has to be
    // false as well: a window that asked for centring but was also given a position does not
    // count.
    const core::TNullPort::Window *w = scope.window(&form);
    return w && w->Shown && w->Style.Centred && !w->Placed;
}

// --- the splash ---

void splashWaitEndsAtTheFirstCheckFrom350Ticks()
{
    // The tick counter is the test's and a sleep lasts what the wait asks for: the game window
    // shows at the first check at which 350 ticks have passed, not a tick later.
    struct Case {
        const char *name;
        uint32_t start;
        std::vector<uint32_t> events; // after the tick, when an event wakes the wait
        std::vector<uint32_t> woke;   // after the tick, where each of its sleeps ended
    };
    // Event times and wake times are ticks since the start. With events at 250 and 349, the first
    // sleep is cut short at 250 with 100 ticks left, the next at 349 with 1 left, and the last
    // runs its full length to 350. An early wake must therefore lead to another check and a
    // shorter sleep, not to the end of the wait.
    const Case cases[] = {
        {"nothing happening: one sleep, to 350", 1000u, {}, {350}},
        {"an event at 349 does not end it", 1000u, {349}, {349, 350}},
        {"events at 250 and 349", 1000u, {250, 349}, {250, 349, 350}},
        {"across the wrap", 0xFFFFFF80u, {349}, {349, 350}},
    };
    for (const Case &c : cases) {
        // Adds the case's name to the context, so that a failed check tells which row of the table
        // it belongs to.
        checkContext = std::string("splashWaitEndsAtTheFirstCheckFrom350Ticks, ") + c.name;
        NullPortScope scope;
        WithSplash w;
        TFormSplash *splash = w.splash.get();
        std::vector<uint32_t> at;
        // The sum is meant to wrap in 32 bits: 0xFFFFFF80 is 128 below the wrap, so an event 349
        // ticks later falls at counter value 221.
        for (uint32_t e : c.events)
            at.push_back(c.start + e);
        FakeTicks ticks(c.start, at);
        std::vector<bool> waiting;
        // Noted at each sleep because the state during the wait is gone by the time FormShow
        // returns and the checks run.
        ticks.onSleep = [&] { waiting.push_back(!w.form.Visible() && splash->Visible()); };
        splash->FormShow(splash->Timer1); // the timer's first tick
        std::vector<uint32_t> wokeAfter;
        // TickDiff turns counter values back into ticks since the start, also across the wrap: 221
        // less 0xFFFFFF80, taken modulo 2^32, is 349 again.
        for (uint32_t t : ticks.woke)
            wokeAfter.push_back(TickDiff(t, c.start));
        expectTrue(wokeAfter == c.woke, "where the sleeps ended");
        // Comparing with a vector of the expected length also checks the number of sleeps: two
        // events need exactly three entries, each of them true.
        expectTrue(waiting == std::vector<bool>(c.woke.size(), true), "the splash alone shows while it waits");
        expectTrue(w.form.Visible(), "the game window shows");
        expectTrue(!splash->Visible(), "the splash is hidden");
        expectTrue(!splash->Timer1->Enabled(), "the splash timer stopped");
    }
}

// The splash does not come back once it gives way: its pixels and its banner go with it.
void splashLetsGoOfItsPixels()
{
    NullPortScope scope;
    WithSplash w;
    TFormSplash *splash = w.splash.get();
    // Painted first so that there are pixels to release. Without this the surface could be empty
    // from the beginning and the later check would prove nothing.
    splash->PortPaint(Rect(0, 0, splash->ClientWidth(), splash->ClientHeight()));
    expectEqual(splash->Surface().Width(), 243, "the splash painted");
    // With no events given, the wait is a single sleep on the test's own counter.
    FakeTicks ticks(1000u);
    splash->FormShow(splash->Timer1);
    expectTrue(w.form.Visible() && !splash->Visible(), "the game window shows in its place");
    expectTrue(splash->Surface().Empty(), "the splash's pixels gone");
    expectTrue(!splash->Image1->Picture().HasGraphic(), "its banner gone");
}

// Checks the form twice over: first the properties of its components as constructed, then the
// shown window and its pixels, which also catches a component that is set up correctly but drawn
// in the wrong order or place.
void splashLayout()
{
    NullPortScope scope;
    TFormSplash s;
    expectEqual(s.ClientWidth(), 243, "width");
    expectEqual(s.ClientHeight(), 167, "height");
    expectEqual(int(s.BorderStyle()), int(bsNone), "no border");
    expectEqual(int(s.FormKind()), int(fkSplash), "a splash screen");
    expectEqual(s.Color(), clWhite, "white");
    // Back to front.
    const char *order[] = {"Image1", "Shape1", "Label1", "Label2", "Label3", "Timer1"};
    expectEqual(s.Components().size(), std::size(order), "the components");
    // Bounded by both sizes, so a missing or extra component shows up as a failed count or name
    // and never as a read past the end of either list.
    for (size_t i = 0; i < std::size(order) && i < s.Components().size(); ++i)
        expectEqual(s.Components()[i]->Name, std::string(order[i]), "component " + std::to_string(i));
    // The banner is 244 wide in a client area of 243, so its last column falls outside the window.
    // That is the expected layout, not a rounding slip in this table.
    expectRect(s.Image1->BoundsRect(), Bounds(0, 0, 244, 114), "Image1");
    expectTrue(s.Image1->Picture().GraphicKind() == TPicture::BitmapKind, "the banner a bitmap");
    expectEqual(s.Image1->Picture().Width(), 244, "the banner's width");
    expectEqual(s.Image1->Picture().Height(), 114, "the banner's height");
    expectRect(s.Shape1->BoundsRect(), Bounds(0, 0, 243, 167), "Shape1");
    expectEqual(s.Shape1->Pen.Width, 2, "the border's pen width");
    expectEqual(s.Shape1->Pen.Color, clBtnShadow, "the border's colour");
    // The border shape covers the whole window and lies in front of the banner, so its brush has
    // to be clear for the banner to show through.
    expectTrue(s.Shape1->Brush.Style == bsClear, "the border's brush clear");
    const TLabel *labels[] = {s.Label1, s.Label2, s.Label3};
    for (int i = 0; i < 3; ++i) {
        const std::string name = labels[i]->Name + ": ";
        // The labels are stacked without gaps, starting where the banner ends: their tops are 114,
        // 128 and 142, and the last one ends at 156, 11 pixels above the bottom of the window.
        expectRect(labels[i]->BoundsRect(), Bounds(17, 114 + 14 * i, 210, 14), name + "bounds");
        expectTrue(labels[i]->Alignment() == taCenter, name + "centred");
        expectTrue(!labels[i]->Transparent(), name + "opaque");
        expectEqual(labels[i]->Color(), clWhite, name + "white");
        expectEqual(labels[i]->Font().Name, std::string("Arial"), name + "Arial");
        // A negative Height follows the VCL convention of giving the character height without
        // internal leading, so the sign matters: +11 would choose a smaller font.
        expectEqual(labels[i]->Font().Height, -11, name + "11 pixels");
        expectEqual(labels[i]->Font().Color, TColor(clWindowText), name + "window text");
    }
    expectEqual(s.Label1->Caption(), std::string("by Quennick"), "Label1");
    expectEqual(s.Label2->Caption(), std::string("Version 1.10"), "Label2");
    expectTrue(s.Label3->Caption().starts_with("E-mail : "), "Label3's beginning");
    expectTrue(s.Label3->Caption().find('@') != std::string::npos, "Label3's address");
    expectEqual(s.Timer1->Interval(), 1000, "the timer's interval");
    expectTrue(s.Timer1->Enabled(), "the timer runs");

    s.Show();
    // The port's window and its pixels are read only after the showing has been worked through.
    scope.settle();
    const core::TNullPort::Window *pw = scope.window(&s);
    expectTrue(pw && pw->Style.Frameless, "a frameless window");
    expectTrue(pw && pw->Style.Splash, "above the others, with no task-list entry of its own");
    expectTrue(pw && pw->Width == 243 && pw->Height == 167, "the window's size");
    expectTrue(shownCentred(scope, s), "centred");
    // clBtnShadow names a system colour rather than an RGB value, so it is resolved before being
    // compared with a pixel.
    const TColor shadow = ColorToRGB(clBtnShadow);
    // The pen is 2 wide and must lie wholly inside the 243 by 167 window, so the border takes
    // columns 0, 1, 241 and 242 and rows 0, 1, 165 and 166. The points touch both its outer and
    // inner lines, such as (241, 60) on the right and (120, 165) at the bottom.
    for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {242, 0}, {241, 60}, {0, 166}, {120, 165}, {242, 166}})
        expectEqual(scope.pixel(&s, x, y), shadow, "border at " + std::to_string(x) + ", " + std::to_string(y));
    const BmpFile banner = BmpFile::asset("splash_banner.bmp");
    expectTrue(banner.valid(), "the banner's file read");
    // (2, 2) is the first pixel inside the border. The banner starts at (0, 0), so the same
    // coordinates apply in the window and in the file.
    if (banner.valid())
        expectEqual(scope.pixel(&s, 2, 2), banner.at(2, 2), "the banner's pixel");
    // (18, 115) lies one pixel inside the corner of Label1's box, which starts at (17, 114). The
    // next point, (8, 140), is left of the labels and below the banner, where only the form's own
    // colour shows.
    expectEqual(scope.pixel(&s, 18, 115), clWhite, "an opaque label's box");
    expectEqual(scope.pixel(&s, 8, 140), clWhite, "the window beside the labels");
}

void splashGivesWayToTheGameWindow()
{
    NullPortScope scope;
    // Read before the form exists, so the measured time includes the splash's creation and cannot
    // come out shorter than the time since its timer started.
    const uint32_t created = scope.port.TickCount();
    WithSplash w; // its creation opens the splash and reads the best time
    TFormSplash *splash = w.splash.get();
    expectTrue(splash != nullptr, "a splash");
    if (!splash)
        return;
    // Before any event has been handled.
    expectTrue(splash->Visible(), "the splash shows");
    // The entry is read again through this pointer after the splash has been hidden, so the check
    // there relies on the port keeping a window's record when it hides it.
    const core::TNullPort::Window *ps = scope.window(splash);
    expectTrue(ps && ps->Shown, "the port shows it");
    expectTrue(!w.form.Visible(), "the game window hidden");
    expectEqual(w.form.lblBestTime->Caption(), std::string("999"), "the best time read");

    // Advances in small steps and stops as soon as the game window shows. The limit of 4000 lies
    // well past the latest accepted time, so a window that never appears gives failed checks
    // instead of an endless loop.
    for (int i = 0; i < 4000 && !w.form.Visible(); ++i)
        scope.run(1);
    expectTrue(w.form.Visible(), "the game window shows");
    const core::TNullPort::Window *pf = scope.window(&w.form);
    // Uses the port's own record of the moment of showing, not the number of steps taken here.
    // With no window the value is 0, which fails the lower limit below.
    const uint32_t shownAt = pf ? TickDiff(pf->ShownAt, created) : 0;
    expectTrue(shownAt >= 1350, "no sooner than 1000 + 350 ms: " + std::to_string(shownAt));
    expectTrue(shownAt < 2000, "about 1.35 s: " + std::to_string(shownAt));
    expectTrue(TickDiff(scope.port.TickCount(), created) >= shownAt, "the clock went on to it");
    expectTrue(!splash->Visible(), "the splash hidden");
    expectTrue(ps && !ps->Shown, "the port hides it");
    expectTrue(!splash->Timer1->Enabled(), "the splash timer stopped");
    expectTrue(shownCentred(scope, w.form), "the game window centred");

    // The sequence never runs again: a hidden game window stays hidden.
    w.form.Hide();
    // Longer than the timer's interval of 1000, so a splash timer that was still running would
    // tick within it.
    scope.run(1200);
    expectTrue(!w.form.Visible(), "the game window stays hidden");
    expectTrue(!splash->Visible(), "the splash stays hidden");
}

// Guards the point from which the wait is counted. After a stall of 1300 the timer's first tick is
// overdue when the loop starts. A wait counted from the splash's creation would be nearly over by
// then, about 50 short of 1350, and the window would show too early.
void slowStartStillWaitsItsFull350ms()
{
    NullPortScope scope;
    WithSplash w;
    scope.port.Stall(1300); // start-up took longer than the splash interval
    // Taken after the stall, so the stall is not part of the measured time. The upper limit of 900
    // also rules out a timer that begins its interval anew here, which would give about 1350.
    const uint32_t loopStarts = scope.port.TickCount();
    for (int i = 0; i < 3000 && !w.form.Visible(); ++i)
        scope.run(1);
    const core::TNullPort::Window *pf = scope.window(&w.form);
    expectTrue(pf && pf->Shown, "the game window shows");
    const uint32_t shownAt = pf ? TickDiff(pf->ShownAt, loopStarts) : 0;
    expectTrue(shownAt >= 350 && shownAt < 900, "the full wait from the loop's start: " + std::to_string(shownAt));
}

// Sends the keys and clicks one might use to skip a splash: (120, 60) hits the banner and (120,
// 130) hits Label2. The checks hold only while the timer's interval of 1000 is still running,
// because after it the splash gives way by itself.
void splashIgnoresInput()
{
    NullPortScope scope;
    WithSplash w;
    TFormSplash *splash = w.splash.get();
    scope.settle();
    scope.key(splash, 'S');
    scope.key(splash, VK_RETURN);
    scope.key(splash, VK_ESCAPE);
    scope.clickAt(splash, 120, 60);
    scope.doubleClickAt(splash, 120, 130);
    expectTrue(splash->Visible(), "the splash stays");
    expectTrue(!w.form.Visible(), "the game window stays hidden");
    expectTrue(!Application->Terminated(), "the application goes on");
    expectTrue(!w.form.Timer1->Enabled(), "no game started");
}

void splashCloseEndsTheRunWithoutSaving()
{
    struct Case {
        const char *name;
        uint32_t closeAfterMs;
    };
    // The first request arrives before the timer's tick at 1000. The second falls between 1000 and
    // 1350, while the tick's handler is still waiting, so it has to be handled and noticed from
    // inside that wait.
    const Case cases[] = {{"before its first tick", 200}, {"during the wait after the tick", 1150}};
    for (const Case &c : cases) {
        checkContext = std::string("splashCloseEndsTheRunWithoutSaving, ") + c.name;
        NullPortScope scope;
        WithSplash w;
        Application->MainForm = &w.form;
        TFormSplash *splash = w.splash.get();
        // The window system's close request, as the close keystroke on the splash sends it.
        scope.later(c.closeAfterMs, [&] { scope.port.PostClose(splash->WindowId()); });
        // The limit keeps a close request that has no effect from looping for ever; the check
        // after the loop then reports it.
        for (int i = 0; i < 3000 && !Application->Terminated(); ++i)
            scope.run(1);
        expectTrue(Application->Terminated(), "the run ends");
        expectTrue(!splash->Visible(), "the splash is gone");
        // Even for the early close at 200 this reaches 1700, beyond the 1350 at which an
        // undisturbed start would show the game window.
        scope.run(1500); // past the moment the game window would have shown
        expectTrue(!w.form.Visible(), "the game window never shows");
        expectTrue(!splash->Timer1->Enabled() || !splash->Visible(), "the splash never comes back");
        expectTrue(!settingsWritten(scope), "nothing saved");
    }
}

// --- number formats ---

void kilobytes()
{
    struct Case {
        const char *name;
        double bytes;
        const char *text;
    };
    // Dividing by 1024 keeps the halves exact, so these rows pin the rounding rule. 2560 bytes are
    // 2.5 KB and must give 3, where rounding halves to even would give 2. 1023488 bytes are 999.5
    // KB and must become 1,000, which shows that the separator is chosen after rounding and not
    // before.
    const Case cases[] = {
        {"64 MB", 67108864.0, "65,536 KB"},
        {"97,656.25", 100000000.0, "97,656 KB"},
        {"1,000.5 rounds up", 1024512.0, "1,001 KB"},
        {"999.5 rounds up", 1023488.0, "1,000 KB"},
        {"999.49", 1023477.76, "999 KB"},
        {"below a thousand", 512000.0, "500 KB"},
        {"16 GB", 17179869184.0, "16,777,216 KB"},
        {"2.5 rounds away from zero", 2560.0, "3 KB"},
    };
    NullPortScope scope; // the separator of English (United States)
    // FormatKB takes its separator from the port, so it is fixed here before anything is
    // formatted.
    scope.port.GroupSeparator = ",";
    for (const Case &c : cases)
        expectEqual(FormatKB(c.bytes / 1024.0), std::string(c.text), c.name);
}

void kilobytesTakeTheLocaleSeparator()
{
    NullPortScope scope;
    scope.port.GroupSeparator = "."; // German (Germany)
    expectEqual(FormatKB(65536.0), std::string("65.536 KB"), "65,536");
    expectEqual(FormatKB(16777216.0), std::string("16.777.216 KB"), "16,777,216");
    // A number of three digits gets no separator, whatever the locale's character is.
    expectEqual(FormatKB(999.0), std::string("999 KB"), "999");
}

void memInfoIsRead()
{
    // Used for both successful parses, so the second one must replace the load of 25 left by the
    // first.
    TMemoryStatus s;
    expectTrue(ParseMemInfo("MemTotal:       16000000 kB\nMemFree:         1000000 kB\n"
                            "MemAvailable:   12000000 kB\nBuffers:          100 kB\n",
                            s),
               "read");
    // The kB of the text are units of 1024 bytes. The cast comes before the multiplication because
    // the product, 16,384,000,000, does not fit in 32 bits.
    expectEqual(s.dwTotalPhys, uint64_t(16000000) * 1024, "the total");
    // The load is the part that is not available: (16000000 - 12000000) / 16000000 is 25 percent.
    // Counting MemFree instead would give about 94, so this also shows that MemAvailable takes
    // precedence.
    expectEqual(s.dwMemoryLoad, 25u, "the load");
    // Older kernels have no MemAvailable: free, buffers and cache count as available.
    expectTrue(ParseMemInfo("MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\nCached: 45 kB\n", s), "read without MemAvailable");
    // 100 + 50 + 45 leaves 195 of 1000 available, so 805 are in use, which is 80.5 percent.
    expectEqual(s.dwMemoryLoad, 81u, "80.5 rounds to nearest");
    expectTrue(!ParseMemInfo("MemFree: 100 kB\n", s), "no total, no figures");
    // The arguments are the total and the available amount, in that order. These two calls fix the
    // ends of the range at 100 and 0.
    expectEqual(MemoryLoadPercent(1000, 0), 100u, "nothing available");
    expectEqual(MemoryLoadPercent(1000, 1000), 0u, "all available");
    // The machine's own figures are plausible.
    const TMemoryStatus machine = LinuxMemoryStatus();
    expectTrue(machine.dwTotalPhys > 0, "the machine has memory");
    expectTrue(machine.dwMemoryLoad <= 100, "a percentage");
}

// --- the About window ---

void aboutLayout()
{
    NullGame w(false);
    TAboutBox about(w->Quennick->Picture(), w.get());
    w->AboutBox = &about;
    expectEqual(about.Caption(), std::string("About Zoravel"), "caption");
    expectEqual(about.ClientWidth(), 291, "width");
    expectEqual(about.ClientHeight(), 238, "height");
    expectEqual(int(about.BorderStyle()), int(bsDialog), "a dialog's border");
    expectEqual(about.Color(), clBtnFace, "button face");
    struct Row {
        const char *name;
        TRect bounds;
    };
    // The rows are in the order of the component list, which is also compared by name. FreeRes has
    // an empty rectangle because its width and left edge depend on its text; aboutFigures checks
    // those.
    const Row rows[] = {
        {"Label5", Bounds(144, 11, 140, 48)}, {"ProgramIcon", Bounds(15, 11, 123, 39)},
        {"Label1", Bounds(143, 10, 140, 48)}, {"Bevel1", Bounds(18, 146, 265, 3)},
        {"Label3", Bounds(51, 158, 129, 13)}, {"PhysMem", Bounds(183, 159, 95, 13)},
        {"Label4", Bounds(51, 179, 84, 13)},  {"FreeRes", {}},
        {"Image1", Bounds(16, 159, 32, 32)},  {"OKButton", Bounds(206, 206, 75, 25)},
        {"Memo1", Bounds(18, 67, 264, 70)},
    };
    expectEqual(about.Components().size(), std::size(rows), "the components");
    for (size_t i = 0; i < std::size(rows) && i < about.Components().size(); ++i) {
        expectEqual(about.Components()[i]->Name, std::string(rows[i].name), "component " + std::to_string(i));
        // An empty rectangle has a right edge of 0 and marks a row whose bounds are not compared
        // here.
        if (rows[i].bounds.Right > 0) {
            const auto *c = dynamic_cast<TControl *>(about.Components()[i]);
            expectTrue(c != nullptr, std::string(rows[i].name) + " a control");
            if (c)
                expectRect(c->BoundsRect(), rows[i].bounds, rows[i].name);
        }
    }
    expectEqual(about.Label1->Caption(), std::string("Quennick Zoravel."), "Label1");
    expectEqual(about.Label5->Caption(), std::string("Quennick Zoravel."), "Label5");
    expectEqual(about.Label1->Font().Color, clBlack, "Label1 black");
    // Label5 carries the same text as Label1, one pixel further right and down, and comes earlier
    // in the list, so the grey copy forms a shadow behind the black name.
    expectEqual(about.Label5->Font().Color, RGBColor(128, 128, 128), "Label5 grey");
    expectTrue(about.Label1->Font().Style & fsBold, "Label1 bold");
    expectEqual(about.Label1->Font().Height, -13, "Label1 13 pixels");
    // An opaque Label1 would fill its box and cover the shadow underneath.
    expectTrue(about.Label1->Transparent() && about.Label5->Transparent(), "the names transparent");
    expectTrue(!about.PhysMem->Transparent() && !about.FreeRes->Transparent(), "the figures opaque");
    expectTrue(about.PhysMem->Alignment() == taRightJustify, "PhysMem right-aligned");
    expectEqual(about.Label3->Caption(), std::string("Physical Memory Available to Windows:"), "Label3");
    expectEqual(about.Label4->Caption(), std::string("Memory in Use:"), "Label4");
    expectTrue(about.Image1->Picture().GraphicKind() == TPicture::IconKind, "Image1 an icon");
    expectEqual(about.Image1->Picture().Width(), 32, "of 32 pixels");
    expectTrue(about.Bevel1->Shape == bsTopLine, "Bevel1 a top line");

    expectEqual(about.OKButton->Caption(), std::string("OK"), "OK");
    expectTrue(about.OKButton->Default(), "the default button");
    // One button is both default and cancel button, which is why Enter and Esc both end the dialog
    // with mrOk.
    expectTrue(about.OKButton->Cancel, "the cancel button");
    expectEqual(about.OKButton->ModalResult, int(mrOk), "its modal result");
    expectTrue(about.Memo1->ReadOnly(), "the notice read-only");
    expectTrue(about.Memo1->WordWrap(), "wrapped");
    expectTrue(!about.Memo1->Border(), "without a border");
    expectEqual(about.Memo1->Color(), clBtnFace, "on the button face");
    const std::vector<std::string> lines = about.Memo1->Lines();
    expectEqual(lines.size(), size_t(5), "five lines");
    // The lines are indexed only when all five are there, so a shorter notice fails the count
    // without reading past the end.
    if (lines.size() == 5) {
        expectTrue(!lines[0].empty(), "a first line");
        expectEqual(lines[1], std::string("want to."), "the second");
        expectEqual(lines[2], std::string(), "an empty third");
        // "Author : " is 9 characters long, so a size above 9 demands some text after it.
        expectTrue(lines[3].starts_with("Author : ") && lines[3].size() > 9, "the author");
        expectTrue(lines[4].starts_with("Email : ") && lines[4].find('@') != std::string::npos, "the address");
        // The first line fits the memo's width, so "want to." follows it on the next line.
        expectTrue(w.port.MeasureText(about.Memo1->Font().Typeface(), lines[0]).Width < 264 - 4, "the first line fits");
    }

    // A dialog of the game window: its frame has a title and a close button only.
    about.Show();
    w.settle();
    const core::TNullPort::Window *pa = w.window(&about);
    expectTrue(pa && pa->Style.Dialog && !pa->Style.Frameless, "a dialog's frame");
    // Checking that the game window's id is not 0 keeps two unset ids from passing as a match.
    expectTrue(pa && pa->Style.Owner == w->WindowId() && w->WindowId() != 0, "kept above the game window, no entry of its own");
    expectTrue(pa && pa->Title == "About Zoravel", "the title");
    expectTrue(pa && pa->Width == 291 && pa->Height == 238, "the window's size");
    about.Hide();

    // The banner is a copy of the game window's, independent of it.
    const std::vector<uint32_t> banner = w->Quennick->Picture().Surface().Pixels();
    expectTrue(about.ProgramIcon->Picture().Surface().Pixels() == banner, "the banner copied");
    expectRect(about.ProgramIcon->BoundsRect(), Bounds(15, 11, 123, 39), "ProgramIcon");
    w->Quennick->Picture().Bitmap().Canvas().SetPixel(0, 0, clRed);
    // Confirms that the painted pixel really altered the source. Had it been red already, the
    // unchanged copy in the next check would say nothing about independence.
    expectTrue(w->Quennick->Picture().Surface().Pixels() != banner, "the game window's banner changed");
    expectTrue(about.ProgramIcon->Picture().Surface().Pixels() == banner, "the copy unchanged");
}

void aboutFigures()
{
    struct Case {
        const char *name;
        uint64_t bytes;
        uint32_t load;
        const char *physMem, *freeRes;
    };
    const Case cases[] = {
        {"64 MB", 67108864ull, 37, "65,536 KB", "37 %"},
        {"100,000,000 bytes", 100000000ull, 0, "97,656 KB", "0 %"},
        {"1,000.5 KB", 1024512ull, 100, "1,001 KB", "100 %"},
        {"999.5 KB", 1023488ull, 5, "1,000 KB", "5 %"},
    };
    for (const Case &c : cases) {
        checkContext = std::string("aboutFigures, ") + c.name;
        NullGame w(false);
        // The memory figures and the separator have to be in place before the About window is
        // constructed, since it takes its figures then and does not refresh them on opening.
        w.port.Memory = core::TMemoryStatus{c.bytes, c.load};
        w.port.GroupSeparator = ",";
        TAboutBox about(w->Quennick->Picture(), w.get());
        w->AboutBox = &about;
        expectEqual(about.PhysMem->Caption(), std::string(c.physMem), "PhysMem");
        expectEqual(about.FreeRes->Caption(), std::string(c.freeRes), "FreeRes");
        // FreeRes fits its text and keeps its right edge level with PhysMem's.
        expectEqual(about.FreeRes->Left() + about.FreeRes->Width(), 278, "FreeRes' right edge");
        // Both right edges are at 278, which is PhysMem's left edge of 183 plus its width of 95.
        // FreeRes is sized to its text, so a longer figure such as "100 %" has to move its left
        // edge and not its right one.
        expectEqual(about.PhysMem->Left() + about.PhysMem->Width(), 278, "PhysMem's right edge");
        expectEqual(about.FreeRes->Width(), w.port.MeasureText(about.FreeRes->Font().Typeface(), c.freeRes).Width, "FreeRes fits its text");
    }
}

void aboutFiguresUseTheLocaleSeparator()
{
    NullGame w(false);
    w.port.GroupSeparator = "."; // German (Germany)
    w.port.Memory = core::TMemoryStatus{67108864, 12};
    TAboutBox about(w->Quennick->Picture(), w.get());
    w->AboutBox = &about;
    expectEqual(about.PhysMem->Caption(), std::string("65.536 KB"), "PhysMem");
}

void aboutFiguresAreTakenOnce()
{
    DialogRecorder dialogs;
    NullGame w(false);
    w.port.Memory = core::TMemoryStatus{67108864, 37};
    w->Show();
    w.settle();
    TAboutBox about(w->Quennick->Picture(), w.get());
    // A click on the banner opens the window that AboutBox points to, so this is set before the
    // clicks below.
    w->AboutBox = &about;
    // Changed after construction: figures read again at an opening would show 2,097,152 KB and 90
    // % in place of the first ones. Two openings are tried, so a refresh at the second alone would
    // be caught too.
    w.port.Memory = core::TMemoryStatus{2147483648ull, 90};
    for (int i = 0; i < 2; ++i) {
        const std::string round = "opening " + std::to_string(i + 1) + ": ";
        bool opened = false;
        // Scheduled before the click because the click does not return while the dialog is open.
        // The callback looks at the open window and then closes it; if it never runs, opened stays
        // false and the check fails.
        w.later(30, [&] {
            opened = about.Visible();
            about.SetModalResult(mrOk);
        });
        w.click(w->Quennick, mbLeft, 20, 20);
        expectTrue(opened, round + "opened");
        expectEqual(about.PhysMem->Caption(), std::string("65,536 KB"), round + "PhysMem");
        expectEqual(about.FreeRes->Caption(), std::string("37 %"), round + "FreeRes");
    }
}

void aboutOpensModallyAndTheClockGoesOn()
{
    DialogRecorder dialogs;
    NullGame w;
    TAboutBox about(w->Quennick->Picture(), w.get());
    w->AboutBox = &about;
    w.click(w->btnStart);
    // At 40 per tick about ten ticks fit into the 400 before the callback. Asking for only 4 below
    // leaves room for a late start, while a clock stopped by the modal window would still fail.
    w->Timer1->SetInterval(40); // a quicker clock, the same handler
    bool modal = false, open = false;
    int secondsAtClose = 0;
    w.later(400, [&] {
        open = about.Visible();
        const core::TNullPort::Window *pa = w.window(&about);
        // Asks both the form and the port, since the form could think itself modal while its
        // window was not shown as such.
        modal = about.ModalShowing() && pa && pa->Modal;
        secondsAtClose = w->Seconds;
        about.SetModalResult(mrOk);
    });
    w.click(w->Quennick, mbLeft, 20, 20); // returns when it closes
    expectTrue(open, "open");
    expectTrue(modal, "modal");
    expectTrue(!about.Visible(), "closed");
    expectTrue(secondsAtClose >= 4, "the clock went on: " + std::to_string(secondsAtClose));
    // Reads the seconds anew and not the value noted at closing, because the clock may have ticked
    // between the callback and this line.
    std::string clock = std::to_string(w->Seconds);
    // Pads to three digits, so 12 becomes "012". The min keeps the unsigned subtraction from
    // wrapping when the number has more than three digits: 1234 gives 3 - 3, and nothing is
    // inserted.
    clock.insert(0, 3 - std::min<size_t>(3, clock.size()), '0');
    expectEqual(w->Label1->Caption(), clock, "the clock shown");
    expectTrue(w->Timer1->Enabled(), "not paused");
}

void aboutKeysAndCloseBox()
{
    struct Case {
        const char *how;
        int result;
    };
    // Esc yields mrOk, not mrCancel, because it presses the OK button. Only the close box, which
    // goes past the button, yields mrCancel.
    const Case cases[] = {{"enter", mrOk}, {"esc", mrOk}, {"space", mrOk}, {"click", mrOk}, {"close box", mrCancel}};
    for (const Case &c : cases) {
        checkContext = std::string("aboutKeysAndCloseBox, ") + c.how;
        // A std::string, so the comparisons below compare the text; on the char pointers == would
        // compare addresses.
        const std::string how = c.how;
        NullGame w(false);
        TAboutBox about(w->Quennick->Picture(), w.get());
        w->AboutBox = &about;
        const TControl *focusAtOpen = nullptr;
        // Queued before ShowModal, which returns only once the window has closed, so the input has
        // to come from within its loop.
        w.later(50, [&] {
            focusAtOpen = about.ActiveControl();
            if (how == "enter")
                w.key(&about, VK_RETURN);
            else if (how == "esc")
                w.key(&about, VK_ESCAPE);
            else if (how == "space")
                w.key(&about, VK_SPACE);
            else if (how == "click")
                w.click(about.OKButton, mbLeft, 30, 12);
            else
                w.port.PostClose(about.WindowId()); // the title bar's close box
        });
        // 99 is neither mrOk nor mrCancel, so a window that ignores its input ends with a failed
        // result check instead of blocking the run.
        w.later(2000, [&] { about.SetModalResult(99); }); // never hang
        const int r = about.ShowModal();
        w.settle(); // the loop's next turn, where a close that waited for the window ends
        expectTrue(focusAtOpen == about.OKButton, "the focus on OK at the opening");
        expectEqual(r, c.result, "the result");
        expectTrue(!about.Visible(), "closed");
        const core::TNullPort::Window *pa = w.window(&about);
        expectTrue(pa && !pa->Shown, "the port hides it");
    }
}

void aboutTabGoesToTheNoticeAndEscStillCloses()
{
    NullGame w(false);
    TAboutBox about(w->Quennick->Picture(), w.get());
    w->AboutBox = &about;
    const TControl *afterTab = nullptr;
    std::string textAfterTyping;
    bool openAfterEnter = false;
    w.later(50, [&] {
        w.key(&about, VK_TAB);
        afterTab = about.ActiveControl();
        // Sent while the notice has the focus, so an editable memo would take the letters and its
        // text would differ from the notice compared below.
        for (Word k : {Word('X'), Word('Y'), Word('Z')}) // read-only: nothing changes
            w.key(&about, k);
        w.key(&about, VK_RETURN);
        // Read between the two keys: Enter must leave the window open with no result set, although
        // OK is the default button, and the Esc that follows must still reach OK from the notice.
        openAfterEnter = about.Visible() && about.ModalResult == mrNone;
        textAfterTyping = about.Memo1->Text();
        w.key(&about, VK_ESCAPE);
    });
    w.later(2000, [&] { about.SetModalResult(99); });
    // The callback's results are checked only after this call, because they are filled in while it
    // runs.
    expectEqual(about.ShowModal(), int(mrOk), "Esc closes with OK");
    expectTrue(afterTab == about.Memo1, "Tab goes to the notice");
    expectTrue(openAfterEnter, "Enter stays with the notice");
    const std::vector<std::string> lines = TAboutBox::Notice();
    std::string notice;
    // Puts a line break between lines but none before the first or after the last, the form in
    // which the memo's Text is expected.
    for (size_t i = 0; i < lines.size(); ++i)
        notice += (i ? "\n" : "") + lines[i];
    expectEqual(textAfterTyping, notice, "the notice unchanged");

    // Reopened, the focus is where it was left: on the notice.
    const TControl *focusAtReopen = nullptr;
    w.later(50, [&] {
        focusAtReopen = about.ActiveControl();
        about.SetModalResult(mrOk);
    });
    // The result does not matter here; the call only runs the dialog long enough for the callback
    // to note the focus.
    about.ShowModal();
    expectTrue(focusAtReopen == about.Memo1, "the focus on the notice at the reopening");
}

void aboutCentredFirstThenWhereLeft()
{
    // Where the window stands is the window system's: the first showing asks for a centred
    // window, and a later one shows the same window again, where the player left it.
    NullGame w(false);
    TAboutBox about(w->Quennick->Picture(), w.get());
    w->AboutBox = &about;
    bool centred = false;
    core::TWindowId first = 0;
    w.later(30, [&] {
        // Asked while the window is open, since shownCentred also requires it to be shown and
        // would fail after the closing.
        centred = shownCentred(w, about);
        first = about.WindowId();
        about.SetModalResult(mrOk);
    });
    about.ShowModal();
    expectTrue(centred, "centred at the first showing");
    bool again = false;
    w.later(30, [&] {
        const core::TNullPort::Window *pa = w.window(&about);
        // The same id shows that the window was kept and not created again, and Placed staying
        // false shows that the reopening gave it no position of its own, which would override
        // where the player had moved it.
        again = about.WindowId() == first && pa && pa->Shown && !pa->Placed;
        about.SetModalResult(mrOk);
    });
    about.ShowModal();
    // A first id of 0 would mean that the first callback never saw a window, and then the
    // comparison of ids would prove nothing.
    expectTrue(first != 0 && again, "the same window shown again, not placed anew");
}

} // namespace

// Runs the tests in the order of the file and returns the collected result as the exit status. A
// test function does not register itself, so a new one needs its own line here or it is never run.
int main()
{
    runTest("splashWaitEndsAtTheFirstCheckFrom350Ticks", splashWaitEndsAtTheFirstCheckFrom350Ticks);
    runTest("splashLetsGoOfItsPixels", splashLetsGoOfItsPixels);
    runTest("splashLayout", splashLayout);
    runTest("splashGivesWayToTheGameWindow", splashGivesWayToTheGameWindow);
    runTest("slowStartStillWaitsItsFull350ms", slowStartStillWaitsItsFull350ms);
    runTest("splashIgnoresInput", splashIgnoresInput);
    runTest("splashCloseEndsTheRunWithoutSaving", splashCloseEndsTheRunWithoutSaving);
    runTest("kilobytes", kilobytes);
    runTest("kilobytesTakeTheLocaleSeparator", kilobytesTakeTheLocaleSeparator);
    runTest("memInfoIsRead", memInfoIsRead);
    runTest("aboutLayout", aboutLayout);
    runTest("aboutFigures", aboutFigures);
    runTest("aboutFiguresUseTheLocaleSeparator", aboutFiguresUseTheLocaleSeparator);
    runTest("aboutFiguresAreTakenOnce", aboutFiguresAreTakenOnce);
    runTest("aboutOpensModallyAndTheClockGoesOn", aboutOpensModallyAndTheClockGoesOn);
    runTest("aboutKeysAndCloseBox", aboutKeysAndCloseBox);
    runTest("aboutTabGoesToTheNoticeAndEscStillCloses", aboutTabGoesToTheNoticeAndEscStillCloses);
    runTest("aboutCentredFirstThenWhereLeft", aboutCentredFirstThenWhereLeft);
    return checksResult();
}
