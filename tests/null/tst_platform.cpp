// The component layer: timer rhythm, 3D frames, pixel copies, pictures, colours, tick counter,
// the services through the port, and the error box of every handler.
#include "platform/Application.h"
#include "platform/Bitmap.h"
#include "platform/Button.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/IniFile.h"
#include "platform/Label.h"
#include "platform/MemoryStatus.h"
#include "platform/NumberFormat.h"
#include "platform/Picture.h"
#include "platform/SystemTime.h"
#include "platform/TickCount.h"
#include "platform/Timer.h"
#include "platform/core/Canvas.h"
#include "tests/support/NullGame.h"
#include "tests/support/PlainCheck.h"
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

// A 300 ms timer is enabled a second time after 150 ms. If the period goes on, the tick comes
// about 300 ms after the start; if it began again, it would come at about 450. The limits 290 and
// 420 tell the two apart and leave room for the coarse steps of the loop.
void enablingARunningTimerKeepsItsRhythm()
{
    NullPortScope scope;
    TTimer t;
    // A new timer is already enabled, so it is switched off until the handler is in place and the
    // start time has been read.
    t.SetEnabled(false);
    t.SetInterval(300);
    const uint32_t start = GetTickCount();
    // -1 stands for "no tick yet", so only the first tick is recorded and later ones cannot
    // overwrite its time.
    int64_t tickAt = -1;
    t.OnTimer = [&](TObject *) {
        if (tickAt < 0)
            tickAt = TickDiff(GetTickCount(), start);
    };
    t.SetEnabled(true);
    scope.run(150);
    t.SetEnabled(true); // must not restart the period
    // Bounded at 20 steps of 100 ms, so a timer that never ticks fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 20 && tickAt < 0; ++i)
        scope.run(100);
    // This check has to stand beside the upper limit, because the initial -1 would also pass as
    // less than 420.
    expectTrue(tickAt >= 0, "a tick came");
    expectTrue(tickAt < 420, "no restart, which would tick at ~450: " + std::to_string(tickAt));
    expectTrue(tickAt >= 290, "a full period: " + std::to_string(tickAt));
}

void enablingAStoppedTimerBeginsAFullPeriod()
{
    NullPortScope scope;
    TTimer t;
    t.SetInterval(300);
    int ticks = 0;
    t.OnTimer = [&](TObject *) { ++ticks; };
    // Half of the first period is used up here. Were the rest of it carried over, the tick would
    // come about 150 ms after re-enabling, well below the 290 asked for.
    scope.run(150);
    t.SetEnabled(false);
    t.SetEnabled(true);
    const uint32_t start = GetTickCount();
    // Steps of 10 ms keep the clock close to the tick, since the elapsed time is read after the
    // loop and not inside the handler.
    for (int i = 0; i < 200 && ticks == 0; ++i)
        scope.run(10);
    expectTrue(ticks > 0, "a tick came");
    expectTrue(TickDiff(GetTickCount(), start) >= 290, "after a full period: " + std::to_string(TickDiff(GetTickCount(), start)));
}

// The services are the port's: a port set for a while answers every one of them, and the
// build's own comes back after it.
void servicesGoThroughThePort()
{
    // No NullPortScope here: the test installs its own port by hand and has to put the former one
    // back itself.
    core::TNullPort null;
    null.Now = core::TSystemTime{2001, 2, 6, 3, 4, 5, 6, 7};
    // 3ull << 30 is 3 GiB, 3221225472 bytes. The ull suffix matters, because 3 << 30 does not fit
    // a signed 32-bit int.
    null.Memory = core::TMemoryStatus{3ull << 30, 42};
    null.GroupSeparator = "'";
    null.Settings = "/nowhere/settings";
    null.Answers = {IDNO};
    // Moves the clock off zero before the port is installed, so the tick count expected below,
    // 123456 + 999, can only come from this port.
    null.Advance(123456);
    PlatformPort();
    // SetPort returns the port it replaces; that pointer is kept to restore it after the block.
    core::TPort *before = core::SetPort(&null);
    {
        // The inner block ends the timer's life before the former port returns, so the timer
        // starts and stops on the same port.
        TTimer t;
        t.SetInterval(250);
        int ticks = 0;
        t.OnTimer = [&](TObject *) { ++ticks; };
        // 999 ms holds three whole periods of 250, at 250, 500 and 750; the fourth would fall at
        // 1000.
        null.Advance(999);
        expectEqual(ticks, 3, "the timer on the port's clock");
        expectEqual(GetTickCount(), 123456u + 999u, "the port's tick count");
        const TSystemTime now = GetSystemTime();
        expectEqual(now.Year, uint16_t(2001), "the port's year");
        expectEqual(now.Milliseconds, uint16_t(7), "the port's milliseconds");
        TMemoryStatus ms;
        GlobalMemoryStatus(ms);
        expectEqual(ms.dwTotalPhys, 3ull << 30, "the port's memory");
        expectEqual(ms.dwMemoryLoad, 42u, "the port's memory load");
        expectEqual(FormatKB(1234567.0), std::string("1'234'567 KB"), "the port's separator");
        // A file name without a directory is placed in the port's settings directory.
        expectEqual(TIniFile(std::string("Zoravel.Ini")).FileName(), std::string("/nowhere/settings/Zoravel.Ini"), "the port's settings");
        // The answer comes from the port's Answers list, so no one has to press a button; the box
        // is still recorded in Boxes.
        expectEqual(MessageBox(nullptr, std::string("Again?"), std::string("Exit"), MB_YESNO | MB_ICONQUESTION), int(IDNO), "the box's answer");
        ShowErrorBox(std::string("Unable to write to Zoravel.Ini."));
        expectEqual(null.Boxes.size(), size_t(2), "two boxes");
        // The count is checked again because a failed expectation does not by itself keep the code
        // from indexing past the end of Boxes.
        if (null.Boxes.size() == 2) {
            expectEqual(null.Boxes[0].Caption, std::string("Exit"), "the question's caption");
            expectTrue(null.Boxes[0].Kind == core::TMessageKind::Question, "a question");
            expectEqual(null.Boxes[1].Text, std::string("Unable to write to Zoravel.Ini."), "the error's text");
            expectTrue(null.Boxes[1].Kind == core::TMessageKind::Error, "an error");
        }
    }
    // Restoring returns the port that was in place, which proves nothing else replaced it in the
    // meantime.
    expectTrue(core::SetPort(before) == &null, "the port given back");
    expectTrue(GetTickCount() != 123456u + 999u, "the build's own clock again");
}

// A surface of w x h filled with one colour.
core::TPixelSurface filled(int w, int h, TColor c)
{
    // PixelOf turns a colour into the surface's stored form and ColorOf turns it back, so the
    // tests below can compare plain colours.
    return core::TPixelSurface(w, h, 1, false, core::PixelOf(c));
}

void frame3DFollowsTheRingOrder()
{
    // 6 x 5 rectangle, width 2: the top-right and bottom-left corners take the bottom-right
    // colour; the rectangle comes back shrunk by 2 on every side.
    NullPortScope scope;
    // The surface is one pixel larger than the rectangle on every side, so drawing outside it
    // would show up in the dotted border.
    core::TPixelSurface surface = filled(8, 7, clBlack);
    TCanvas c(&surface);
    // Right and bottom are exclusive: the frame covers x 1 to 6 and y 1 to 5. Two rings take 4 off
    // each dimension, leaving 2 x 1 at (3, 3).
    TRect r = Rect(1, 1, 7, 6);
    c.Frame3D(r, RGBColor(255, 0, 0), RGBColor(0, 0, 255), 2);
    expectTrue(r == Rect(3, 3, 5, 4), "shrunk by the width");
    // T is the top-left colour and B the bottom-right one. Each ring is complete before the next
    // begins: the outer one has T on row 1 for x 1 to 5 and B at x 6, and B along the whole of row
    // 5; the inner one repeats this between (2, 2) and (5, 4).
    const char *expected[7] = {
        "........",
        ".TTTTTB.",
        ".TTTTBB.",
        ".TT..BB.", // inside the second ring is left alone
        ".TBBBBB.",
        ".BBBBBB.",
        "........",
    };
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 8; ++x) {
            const TColor p = core::ColorOf(surface.At(x, y));
            const char want = expected[y][x];
            const char got = p == RGBColor(255, 0, 0) ? 'T' : p == RGBColor(0, 0, 255) ? 'B' : '.';
            expectTrue(got == want, "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " + got + " instead of " + want);
        }
}

void plainCopyReplacesPixels()
{
    NullPortScope scope;
    core::TPixelSurface src = filled(4, 4, RGBColor(10, 20, 30));
    // A single odd pixel shows the offset of the copy; a block of one colour would look the same
    // wherever it was read from.
    src.Row(2)[1] = core::PixelOf(RGBColor(200, 100, 50));
    core::TPixelSurface dst = filled(6, 6, clWhite);
    TCanvas s(&src), d(&dst);
    // Target (2, 1) takes source (1, 1), so each pixel moves one to the right and keeps its row.
    // The block fills x 2 to 4 and y 1 to 3.
    BitBlt(d, 2, 1, 3, 3, s, 1, 1);
    const auto px = [&](int x, int y) { return core::ColorOf(dst.At(x, y)); };
    expectEqual(px(2, 2), RGBColor(200, 100, 50), "(1,2) of the source lands at (2,2)");
    // (4, 3) is the last pixel of the 3 x 3 block, and the white checks that follow look just past
    // its edges.
    expectEqual(px(4, 3), RGBColor(10, 20, 30), "the block");
    expectEqual(px(1, 1), RGBColor(255, 255, 255), "left of it");
    expectEqual(px(5, 1), RGBColor(255, 255, 255), "right of it");
    expectEqual(px(2, 4), RGBColor(255, 255, 255), "below it");
}

void lineLeavesOutItsEndPoint()
{
    NullPortScope scope;
    core::TPixelSurface surface = filled(10, 3, clWhite);
    TCanvas c(&surface);
    c.Pen.Color = clBlack;
    // From 2 to 6 the line paints x = 2, 3, 4 and 5; a caller that wants pixel 6 as well has to
    // draw to 7.
    c.MoveTo(2, 1);
    c.LineTo(6, 1);
    // Compares "is black" with "should be black" along the whole row, so a missing pixel and a
    // surplus one both fail.
    for (int x = 0; x < 10; ++x)
        expectEqual(core::ColorOf(surface.At(x, 1)) == RGBColor(0, 0, 0), x >= 2 && x < 6, "pixel " + std::to_string(x));
}

void picturesAreCopiedOnAssignment()
{
    NullPortScope scope;
    TPicture a;
    a.SetIcon(core::TPixelSurface(4, 4, 1, true, 0));
    TPicture b = a;
    expectTrue(b.IsIcon(), "the copy is an icon");
    expectEqual(b.Width(), 4, "of its width");
    // Asking an icon's picture for Bitmap() turns it into a bitmap without an error, unlike
    // TImage's Canvas(), which refuses.
    b.Bitmap().SetSize(2, 3); // making b a bitmap leaves a alone
    expectTrue(a.IsIcon(), "the first stays an icon");
    expectTrue(b.IsBitmap(), "the copy a bitmap");
    expectEqual(b.Height(), 3, "of its height");
    TPicture empty;
    expectTrue(!empty.HasGraphic(), "empty");
    expectEqual(empty.Width(), 0, "no width");
}

// A 24-bit BMP `w` pixels wide, its pixels as RGB colours row by row from the bottom one up.
std::vector<uint8_t> bmp(uint32_t w, std::initializer_list<uint32_t> rgb)
{
    // BMP rows are padded to a multiple of 4 bytes: 2 pixels take 6 bytes and fill 8, 4 pixels
    // take exactly 12. The 54 bytes in front are the 14-byte file header and the 40-byte info
    // header. The number of colours must be a multiple of w: h rounds down, and a partial row
    // would be written past the buffer.
    const uint32_t h = uint32_t(rgb.size()) / w, row = (3 * w + 3) / 4 * 4, size = 54 + row * h;
    // Zero filling also settles the row padding and the header fields not set below, among them
    // compression, where 0 means uncompressed.
    std::vector<uint8_t> f(size, 0);
    // BMP numbers are little-endian, so the low byte goes first whatever the byte order of the
    // machine.
    auto put32 = [&f](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + i] = uint8_t(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    // The fields in turn are the file size, the offset of the pixels, the info header's size, the
    // width and the height. A positive height means the bottom row is stored first.
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    // One colour plane, then 24 bits per pixel; both are 16-bit fields whose high byte stays zero.
    f[26] = 1;
    f[28] = 24;
    size_t i = 0;
    for (uint32_t c : rgb) {
        // With w = 4 and i = 5, the pixel is row 1, column 1 and lands at 54 + 12 + 3 = 69.
        const size_t at = 54 + (i / w) * row + (i % w) * 3;
        // The file stores blue, green, red, so the low byte of 0xRRGGBB comes first.
        f[at] = uint8_t(c);
        f[at + 1] = uint8_t(c >> 8);
        f[at + 2] = uint8_t(c >> 16);
        ++i;
    }
    return f;
}

void picturesKeepTheirFileUntilThePixelsAreAskedFor()
{
    NullPortScope scope;
    std::vector<uint8_t> file = bmp(2, {0xFF0000, 0x0000FF});
    TPicture p;
    // The picture goes on reading the caller's bytes until its first use, so `file` must stay
    // alive and must not be reallocated before then.
    expectTrue(p.SetEncoded(TPicture::BitmapKind, file.data(), file.size(), 1), "a picture file is taken");
    expectTrue(p.IsBitmap(), "as a bitmap");
    expectEqual(p.Width(), 2, "its width from the file");
    expectEqual(p.Height(), 1, "its height from the file");
    // Copied while neither picture has decoded anything, so both still depend on the same bytes.
    TPicture copy = p;
    // The file's pixels change before anything asked for the picture's: the picture shows the
    // file as it is at that first use, and keeps those pixels after it.
    file[54] = 0xFF, file[55] = 0x00, file[56] = 0x00; // blue
    expectTrue(core::ColorOf(p.Surface().At(0, 0)) == RGBColor(0, 0, 255), "the left pixel from the file at first use");
    expectTrue(core::ColorOf(p.Surface().At(1, 0)) == RGBColor(0, 0, 255), "the right pixel");
    // Bytes 54 to 56 are now 00 FF 00, which is green; a picture that decoded again would show it.
    file[54] = 0x00, file[55] = 0xFF;
    expectTrue(core::ColorOf(p.Surface().At(0, 0)) == RGBColor(0, 0, 255), "kept once decoded");
    expectTrue(core::ColorOf(copy.Surface().At(0, 0)) == RGBColor(0, 255, 0), "a copy decodes the file at its own first use");
    expectTrue(p.Bitmap().Width() == 2 && !p.Bitmap().Empty(), "the bitmap holds the pixels");

    // Eight colours at a width of 4 make two device rows. Both rows are alike, so the check below
    // does not depend on their order.
    const std::vector<uint8_t> dense = bmp(4, {0x102030, 0x102030, 0x405060, 0x405060, 0x102030, 0x102030, 0x405060, 0x405060});
    TPicture icon;
    // The last argument is the ratio: 4 x 2 device pixels at 2 give a picture of 2 x 1.
    expectTrue(icon.SetEncoded(TPicture::IconKind, dense.data(), dense.size(), 2), "a file drawn for 2x");
    expectTrue(icon.IsIcon() && icon.Width() == 2 && icon.Height() == 1, "its 1x size");
    expectEqual(icon.Surface().DeviceWidth(), 4, "its device pixels");
    // At() takes device coordinates, so (2, 1) is valid although the picture is only 2 x 1.
    expectTrue(core::ColorOf(icon.Surface().At(2, 1)) == RGBColor(0x40, 0x50, 0x60), "and their colours");

    // Same length as the real file and the same first byte, but the second is not 'M', so length
    // alone must not be enough to accept it.
    std::vector<uint8_t> junk(file.size(), 'B');
    TPicture none;
    expectTrue(!none.SetEncoded(TPicture::BitmapKind, junk.data(), junk.size(), 1), "no picture file");
    expectTrue(!none.HasGraphic(), "leaves the picture empty");
}

void imageCanvasMakesABitmapOfItsOwnSize()
{
    NullPortScope scope;
    TForm form;
    TImage *im = new TImage(&form);
    im->SetBounds(0, 0, 12, 9);
    expectTrue(!im->Picture().HasGraphic(), "no picture at first");
    // Just asking for Canvas() creates the bitmap, from the bounds set above; nothing has been
    // drawn yet.
    im->Canvas().Pen.Color = clBlack;
    expectTrue(im->Picture().IsBitmap(), "a bitmap");
    expectEqual(im->Picture().Width(), 12, "its width");
    expectEqual(im->Picture().Height(), 9, "its height");
    // The icon replaces the bitmap made above, so the next Canvas() call meets a graphic it cannot
    // draw on.
    im->Picture().SetIcon(core::TPixelSurface(3, 3, 1, true, 0));
    try {
        im->Canvas();
        fail("an icon has no canvas");
    } catch (const Exception &e) {
        expectEqual(e.Message, std::string("Can only modify an image if it contains a bitmap"), "the error");
    }
}

void systemColoursResolveFromThePalette()
{
    NullPortScope scope;
    scope.port.Palette[15] = RGBColor(1, 2, 3); // the button face
    expectEqual(ColorToRGB(clBtnFace), RGBColor(1, 2, 3), "the port's button face");
    // 12615680 is 0xC08000, an ordinary colour with blue 192, green 128 and red 0, so no palette
    // entry is involved.
    expectEqual(ColorToRGB(12615680), TColor(12615680), "a plain colour is unchanged");
    // The core's canvas paints the palette's colours too.
    expectEqual(core::ColorToRGB(clBtnFace), RGBColor(1, 2, 3), "the core's");
    core::TPixelSurface surface(2, 2, 1);
    core::TPixelCanvas canvas(&surface);
    canvas.Brush.Color = clBtnFace;
    // The brush still holds the system colour at this point; it is the painting that has to
    // resolve it to the palette's.
    canvas.FillRect(Rect(0, 0, 2, 2));
    expectEqual(canvas.Pixel(1, 1), RGBColor(1, 2, 3), "painted");
}

void fontsAreValuesOfFamilySizeAndStyle()
{
    struct Case {
        int height;
        uint8_t style;
        int size;
    } cases[] = {{-11, 0, 11}, {-16, fsBold, 16}, {13, fsItalic | fsUnderline, 13}, {0, 0, 11}};
    // The sign of the height is dropped, so -16 and 13 give sizes 16 and 13, and a height of 0
    // falls back to 11. No family is set, so the default, Arial, is expected.
    for (const Case &c : cases) {
        TFont f;
        f.Height = c.height;
        f.Style = c.style;
        f.Color = clRed; // the drawing's, not the typeface's
        expectTrue(f.Typeface() == (core::TTypeface{"Arial", c.size, c.style}), "height " + std::to_string(c.height));
    }
}

void tickDifferenceWrapsAround()
{
    NullPortScope scope;
    // The subtraction is modulo 2^32: from 0xFFFFFFF0 it is 16 ticks to zero and 5 more, 21 in
    // all. The later time is the first argument.
    expectEqual(TickDiff(5u, 0xFFFFFFF0u), 21u, "across the wrap");
    expectEqual(TickDiff(1000u, 850u), 150u, "plain");
    const uint32_t a = GetTickCount();
    scope.run(20);
    // One tick of slack below the 20 ms asked for, since the start may fall anywhere within a
    // tick.
    expectTrue(TickDiff(GetTickCount(), a) >= 19, "time passes in the loop");
}

void componentsAreFoundByNameWithoutCase()
{
    NullPortScope scope;
    TForm form;
    auto *im = new TImage(&form);
    im->Name = "Image3";
    expectTrue(form.FindComponent("image3") == im, "lower case");
    expectTrue(form.FindComponent("IMAGE3") == im, "upper case");
    // A name that no component has gives a null pointer, so callers must test the result before
    // using it.
    expectTrue(!form.FindComponent("Image0"), "another name");
}

void everyErrorOfAHandlerGoesToTheErrorBox()
{
    // Whatever a handler throws: the error box, the handler's remaining steps skipped, and
    // the next event handled as usual.
    struct Case {
        const char *path, *error, *text;
    };
    // Three ways to reach a handler times three kinds of error make nine cases, each with a fresh
    // port, application and form.
    std::vector<Case> cases;
    for (const char *path : {"click", "timer", "close"}) {
        cases.push_back({path, "layer", "Unable to write to Zoravel.Ini."});
        // The box shows the exception's own text with a full stop added, which is why the thrown
        // messages carry none.
        cases.push_back({path, "bad_alloc", "std::bad_alloc."});
        cases.push_back({path, "runtime", "Out of paper."});
    }
    for (const Case &c : cases) {
        checkContext = std::string("everyErrorOfAHandlerGoesToTheErrorBox, ") + c.path + ", " + c.error;
        // Copied into strings because == on two const char pointers would compare addresses and
        // not the words.
        const std::string path = c.path, error = c.error;
        NullPortScope scope;
        TApplication app;
        app.SetTitle("Zoravel");
        DialogRecorder dialogs;
        // `runs` counts entries into a handler and `finished` counts those that got past the
        // throw, so `finished` must stay 0.
        int runs = 0, finished = 0;
        const auto handler = [&] {
            ++runs;
            if (error == "bad_alloc")
                throw std::bad_alloc();
            if (error == "runtime")
                throw std::runtime_error("Out of paper");
            // Reached for "layer", the error that is neither of the two above: the component
            // layer's own exception type.
            throw Exception(std::string("Unable to write to Zoravel.Ini"));
        };
        TForm form;
        form.SetClientSize(40, 40);
        auto *im = new TImage(&form);
        im->SetBounds(0, 0, 20, 20);
        im->OnClick = [&](TObject *) { handler(); ++finished; };
        form.OnClose = [&](TObject *, TCloseAction &) { handler(); ++finished; };
        TTimer timer;
        // Kept off until the timer's case needs it; otherwise its ticks would add runs and boxes
        // to the click and close cases.
        timer.SetEnabled(false);
        timer.SetInterval(5);
        // The timer stops itself before the throw. Done after it, the step would be skipped, and a
        // tick every 5 ms would bring another box and spoil the count of one per round.
        timer.OnTimer = [&](TObject *) { timer.SetEnabled(false); handler(); ++finished; };
        form.Show();
        scope.settle();

        // The second round shows that the first error left event handling intact.
        for (int round = 1; round <= 2; ++round) {
            if (path == "click") {
                scope.click(im, mbLeft, 5, 5);
            } else if (path == "timer") {
                timer.SetEnabled(true);
                // Waits for this round's run, for at most 200 steps of 10 ms, so a tick that never
                // comes ends in a failed check.
                for (int i = 0; i < 200 && runs < round; ++i)
                    scope.run(10);
            } else {
                scope.port.PostClose(form.WindowId()); // the window system's close request: abandoned
                scope.settle();
                expectTrue(form.Visible(), "the window stays");
            }
            expectEqual(runs, round, "the handler ran");
            expectEqual(dialogs.shown.size(), size_t(round), "one error box each");
            // back() on an empty vector is undefined, so a missing box ends the round after its
            // failure is reported.
            if (dialogs.shown.empty())
                continue;
            const DialogRequest &box = dialogs.shown.back();
            expectTrue(box.kind == DialogRequest::Error, "an error box");
            expectEqual(box.caption, std::string("Zoravel"), "its caption");
            expectEqual(box.flags, unsigned(MB_OK | MB_ICONSTOP), "its buttons and icon");
            expectEqual(box.text, std::string(c.text), "its text");
        }
        // Checked after both rounds, so neither of them may have got past its throw.
        expectEqual(finished, 0, "the rest of the handler skipped");
        expectTrue(!app.Terminated(), "the application goes on");
    }
}

// A part of a window painted anew shows there what a paint of the whole window shows, its
// controls cut at the part (a label on its own ground, a clear one, a button), and leaves every
// pixel outside the part as it was.
void aPartPaintsOnlyItself()
{
    NullPortScope scope;
    TForm form;
    form.SetClientSize(64, 40);
    form.SetColor(RGBColor(0, 128, 192));
    // Both kinds of label get the same black ground colour; only the transparent flag decides
    // whether the form's colour shows through.
    auto label = [&](int l, int t, bool clear, const char *caption) {
        auto *lb = new TLabel(&form);
        lb->SetBounds(l, t, 30, 16);
        lb->SetTransparent(clear);
        lb->SetColor(clBlack);
        TFont font;
        font.Height = -12;
        font.Color = RGBColor(0, 255, 0);
        lb->SetFont(font);
        lb->SetCaption(std::string(caption));
    };
    label(3, 4, false, "123");
    label(18, 21, true, "45");
    auto *button = new TButton(&form);
    button->SetBounds(38, 2, 22, 30);
    button->SetCaption(std::string("Go"));
    form.Show();
    form.PortPaint(Rect(0, 0, 64, 40));
    // A copy, not a reference: the later paints change the form's surface, while this one has to
    // remain the model.
    const core::TPixelSurface whole = form.Surface();
    expectTrue(whole.Width() == 64 && whole.Height() == 40, "the window's pixels");
    // A colour given to nothing in the window, so a pixel that was painted can be told from one
    // left alone.
    const uint32_t mark = core::PixelOf(RGBColor(1, 2, 3));
    // The first part crosses both labels and the button, the next two are a single row and a
    // single column, and the last is 2 x 2 pixels inside the first label.
    for (const TRect &part : {Rect(9, 7, 45, 27), Rect(0, 12, 64, 13), Rect(40, 0, 41, 40), Rect(5, 5, 7, 7)}) {
        // What the window keeps, marked all over, then the part alone painted.
        auto &kept = const_cast<core::TPixelSurface &>(form.Surface());
        for (int y = 0; y < kept.DeviceHeight(); ++y)
            std::fill(kept.Row(y), kept.Row(y) + kept.DeviceWidth(), mark);
        // After the marking, this call is the only source of pixels inside the part; nothing there
        // survives from the whole paint.
        form.PortPaint(part);
        int wrong = 0, inside = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 64; ++x) {
                // Right and bottom are exclusive, as in the paint itself, so neighbouring parts
                // neither overlap nor leave a gap.
                const bool in = x >= part.Left && x < part.Right && y >= part.Top && y < part.Bottom;
                inside += in;
                // One comparison covers both rules: inside, the pixel must equal the whole
                // paint's; outside, it must still be the mark.
                wrong += kept.At(x, y) != (in ? whole.At(x, y) : mark);
            }
        // Confirms that the part lies wholly within the window, so the loops really visited all of
        // it: 36 x 20 = 720 pixels for the first.
        expectEqual(inside, part.Width() * part.Height(), "the part's pixels");
        expectEqual(wrong, 0, "pixels unlike the whole paint's inside the part, or changed outside it: part " +
                                  std::to_string(part.Left) + "," + std::to_string(part.Top));
    }
}

} // namespace

int main()
{
    // A test defined above runs only if it is listed here, and the name is passed separately from
    // the function, so a renamed test needs both changed.
    runTest("enablingARunningTimerKeepsItsRhythm", enablingARunningTimerKeepsItsRhythm);
    runTest("enablingAStoppedTimerBeginsAFullPeriod", enablingAStoppedTimerBeginsAFullPeriod);
    runTest("servicesGoThroughThePort", servicesGoThroughThePort);
    runTest("frame3DFollowsTheRingOrder", frame3DFollowsTheRingOrder);
    runTest("plainCopyReplacesPixels", plainCopyReplacesPixels);
    runTest("lineLeavesOutItsEndPoint", lineLeavesOutItsEndPoint);
    runTest("aPartPaintsOnlyItself", aPartPaintsOnlyItself);
    runTest("picturesAreCopiedOnAssignment", picturesAreCopiedOnAssignment);
    runTest("imageCanvasMakesABitmapOfItsOwnSize", imageCanvasMakesABitmapOfItsOwnSize);
    runTest("picturesKeepTheirFileUntilThePixelsAreAskedFor", picturesKeepTheirFileUntilThePixelsAreAskedFor);
    runTest("systemColoursResolveFromThePalette", systemColoursResolveFromThePalette);
    runTest("fontsAreValuesOfFamilySizeAndStyle", fontsAreValuesOfFamilySizeAndStyle);
    runTest("tickDifferenceWrapsAround", tickDifferenceWrapsAround);
    runTest("componentsAreFoundByNameWithoutCase", componentsAreFoundByNameWithoutCase);
    runTest("everyErrorOfAHandlerGoesToTheErrorBox", everyErrorOfAHandlerGoesToTheErrorBox);
    return checksResult();
}
