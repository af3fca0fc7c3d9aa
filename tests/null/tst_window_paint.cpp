// The game window's own surface (tiles, rim, frames, wells), moving it by its handle, and
// leaving it through the exit image or a close request, with and without a running game.
#include "tests/support/NullGame.h"
#include "tests/support/PlainCheck.h"
#include <fstream>
#include <sstream>

namespace {

constexpr TColor Light = 15507200; // RGB(0, 159, 236)
constexpr TColor Dark = 7293440;   // RGB(0, 74, 111)

std::string colorName(TColor c)
{
    return "(" + std::to_string(GetRValue(c)) + ", " + std::to_string(GetGValue(c)) + ", " + std::to_string(GetBValue(c)) + ")";
}

// 1x pixels, row after row.
struct Shot {
    int width = 0, height = 0;
    std::vector<TColor> pixels;
    TColor at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height ? pixels[size_t(y * width + x)] : clBlack; }
    void set(int x, int y, TColor c) { pixels[size_t(y * width + x)] = c; }
    bool operator==(const Shot &) const = default;
};

// The top-left device pixel of each 1x pixel.
Shot shotOf(const core::TPixelSurface &s)
{
    Shot shot{s.Width(), s.Height(), {}};
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            shot.pixels.push_back(core::ColorOf(s.At(x * s.Ratio(), y * s.Ratio())));
    return shot;
}

// A rectangle by left, top, right, bottom, right and bottom exclusive.
struct Box {
    int l = 0, t = 0, r = 0, b = 0;
    bool empty() const { return r <= l || b <= t; }
    bool contains(int x, int y) const { return x >= l && x < r && y >= t && y < b; }
    Box inset(int d) const { return {l + d, t + d, r - d, b - d}; }
};

// A 3D frame as the window draws it: `width` rings inward; per ring the left column and top
// row take the top-left colour, the right column and bottom row (and so the top-right and
// bottom-left corners) the bottom-right colour.
void frame3D(Shot &img, Box outer, TColor tl, TColor br, int width)
{
    int L = outer.l, T = outer.t, R = outer.r - 1, B = outer.b - 1; // inclusive
    for (int n = 0; n < width; ++n, ++L, ++T, --R, --B) {
        for (int y = T; y <= B; ++y)
            img.set(L, y, tl);
        for (int x = L; x < R; ++x)
            img.set(x, T, tl);
        for (int y = T; y <= B; ++y)
            img.set(R, y, br);
        for (int x = L; x <= R; ++x)
            img.set(x, B, br);
    }
}

struct Framed {
    Box outer;
    int width;
    Box white; // empty when the frame has no well
};

// The frames and wells for the window's layout, in drawing order.
const Framed Frames[] = {
    {{178, 44, 440, 303}, 2, {}}, // Paintbox1
    {{9, 58, 29, 78}, 1, {}},     // Cross
    {{9, 110, 29, 130}, 1, {}},   // Tick
    {{307, 4, 341, 38}, 1, {}},   // Image8
    {{135, 42, 175, 82}, 2, {137, 44, 173, 80}},    // Image1
    {{135, 87, 175, 127}, 2, {137, 89, 173, 125}},  // Image2
    {{135, 132, 175, 172}, 2, {137, 134, 173, 170}}, // Image3
    {{135, 176, 175, 216}, 2, {137, 178, 173, 214}}, // Image4
    {{135, 221, 175, 261}, 2, {137, 223, 173, 259}}, // Image5
    {{135, 266, 175, 306}, 2, {137, 268, 173, 304}}, // Image6
};

const Shot &tile()
{
    static const Shot t = shotOf(artFile("background.bmp"));
    return t;
}

TColor tileAt(int x, int y) { return tile().at(x % 72, y % 72); }

// What the window's own paint must leave, built from the tile and the table above.
Shot expectedSurface()
{
    Shot img{447, 315, std::vector<TColor>(447 * 315)};
    for (int y = 0; y < 315; ++y)
        for (int x = 0; x < 447; ++x)
            img.set(x, y, tileAt(x, y));
    frame3D(img, {0, 0, 447, 315}, Light, Dark, 2);
    for (const Framed &f : Frames) {
        frame3D(img, f.outer, Dark, Light, f.width);
        for (int y = f.white.t; y < f.white.b; ++y)
            for (int x = f.white.l; x < f.white.r; ++x)
                img.set(x, y, clWhite);
    }
    return img;
}

// The window's own paint alone, without its controls: its surface as the paint handler leaves
// it, in a paint of the whole window.
Shot ownSurface(NullGame &w)
{
    Shot own;
    const TNotifyEvent paint = w->OnPaint;
    w->OnPaint = [&](TObject *sender) {
        paint(sender);
        own = shotOf(w->Surface());
    };
    w->InvalidateRect(Rect(0, 0, w->ClientWidth(), w->ClientHeight()));
    w.settle();
    w->OnPaint = paint;
    return own;
}

// The whole window as the port shows it, controls and all.
Shot windowShot(NullGame &w)
{
    w.settle();
    return shotOf(w->Surface());
}

std::string firstDifference(const Shot &got, const Shot &want)
{
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            if (got.at(x, y) != want.at(x, y))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + "): got " + colorName(got.at(x, y)) +
                       ", want " + colorName(want.at(x, y));
    return {};
}

std::string settingsText(const NullPortScope &scope)
{
    std::ifstream in(scope.settings / "Zoravel.Ini", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool windowShown(NullGame &w)
{
    const core::TNullPort::Window *pw = w.window(w.get());
    return w->Visible() && pw && pw->Shown;
}

bool windowHidden(NullGame &w)
{
    const core::TNullPort::Window *pw = w.window(w.get());
    return !w->Visible() && (!pw || !pw->Shown);
}

void surfaceMatchesTheTable()
{
    NullGame w;
    const Shot got = ownSurface(w);
    expectTrue(got.width == 447 && got.height == 315, "447 x 315");
    const std::string diff = firstDifference(got, expectedSurface());
    expectTrue(diff.empty(), diff);
}

void tilesLineUpFromTheTopLeftAndAreCut()
{
    NullGame w;
    const Shot got = ownSurface(w);
    // Inside the rim and clear of every frame: the tile's own pixel at (x mod 72, y mod 72).
    const core::TPoint probes[] = {{2, 2}, {71, 40}, {72, 40}, {100, 200}, {431, 30}, {432, 30}, {444, 30}, {444, 2},
                                   {60, 287}, {60, 288}, {300, 312}, {444, 312}, {2, 312}};
    for (core::TPoint p : probes)
        expectEqual(colorName(got.at(p.X, p.Y)), colorName(tileAt(p.X, p.Y)),
                    "tile at " + std::to_string(p.X) + ", " + std::to_string(p.Y));
    // The last column of tiles starts at 432 and shows its left 15 columns (432..446); the
    // last row starts at 288 and shows its top 27 rows: the rim takes the outermost two.
    expectEqual(colorName(got.at(446, 100)), colorName(Dark), "the last column, cut by the rim");
    expectEqual(colorName(got.at(100, 314)), colorName(Dark), "the last row, cut by the rim");
}

void rimIsRaisedAndFramesSunken()
{
    NullGame w;
    const Shot got = ownSurface(w);
    struct Probe {
        int x, y;
        TColor want;
        const char *what;
    };
    const Probe probes[] = {
        {0, 100, Light, "rim left"},
        {1, 100, Light, "rim left, inner ring"},
        {200, 0, Light, "rim top"},
        {446, 100, Dark, "rim right"},
        {445, 100, Dark, "rim right, inner ring"},
        {200, 314, Dark, "rim bottom"},
        {446, 0, Dark, "the top-right corner takes the bottom-right colour"},
        {0, 314, Dark, "and so does the bottom-left corner"},
        {178, 100, Dark, "check board: dark on the left"},
        {439, 100, Light, "check board: light on the right"},
        {9, 68, Dark, "the question mark's frame, left"},
        {28, 68, Light, "the question mark's frame, right"},
        {150, 42, Dark, "a well's frame"},
        {150, 44, clWhite, "then its white"},
        {150, 81, Light, "a well's frame, bottom"},
    };
    for (const Probe &p : probes)
        expectEqual(colorName(got.at(p.x, p.y)), colorName(p.want), p.what);
}

void frameColoursAreReadAtEveryPaint()
{
    NullGame w;
    TFont dark = w->Label6->Font(), light = w->Label2->Font();
    dark.Color = RGBColor(200, 0, 0);
    light.Color = RGBColor(0, 200, 0);
    w->Label6->SetFont(dark);
    w->Label2->SetFont(light);
    const Shot got = ownSurface(w);
    expectEqual(colorName(got.at(0, 100)), colorName(RGBColor(0, 200, 0)), "rim light side");
    expectEqual(colorName(got.at(446, 100)), colorName(RGBColor(200, 0, 0)), "rim dark side");
    expectEqual(colorName(got.at(178, 100)), colorName(RGBColor(200, 0, 0)), "sunken frame, top-left side");
    expectEqual(colorName(got.at(135, 50)), colorName(RGBColor(200, 0, 0)), "a well's frame, left");
    expectEqual(colorName(got.at(174, 50)), colorName(RGBColor(0, 200, 0)), "a well's frame, right");
}

void framesStayAroundHiddenAndDisabledControls()
{
    struct Case {
        const char *name;
        bool started, paused;
    };
    const Case cases[] = {{"before the first game", false, false}, {"game running", true, false}, {"game paused", true, true}};
    const Shot want = expectedSurface();
    for (const Case &c : cases) {
        checkContext = std::string("framesStayAroundHiddenAndDisabledControls, ") + c.name;
        DialogRecorder dialogs;
        NullGame w;
        if (c.started)
            w.click(w->btnStart, mbLeft, 30, 30);
        if (c.paused)
            w.click(w->BtnPause, mbLeft, 20, 20);
        expectEqual(w->Paintbox1->Visible(), !c.paused, "the board's visibility");
        expectEqual(w->Image1->Enabled(), c.started && !c.paused, "the animals enabled");
        const Shot shot = windowShot(w);
        // Every frame ring and the well margins around the icons show in the window as drawn.
        int wrong = 0;
        std::string first;
        for (const Framed &f : Frames) {
            const Box inner = f.outer.inset(f.width);
            for (int y = f.outer.t; y < f.outer.b; ++y)
                for (int x = f.outer.l; x < f.outer.r; ++x) {
                    const bool ring = !inner.contains(x, y);
                    const bool margin = !f.white.empty() && f.white.contains(x, y) && !f.white.inset(2).contains(x, y);
                    if ((ring || margin) && shot.at(x, y) != want.at(x, y)) {
                        if (!wrong++)
                            first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                    }
                }
        }
        expectEqual(wrong, 0, "frame and margin pixels not as drawn" + first);
        // Inside the check board's frame: the tiles before the first game and while paused,
        // the white board otherwise.
        const Box board{180, 46, 438, 301};
        for (core::TPoint p : {core::TPoint{181, 47}, core::TPoint{300, 150}, core::TPoint{437, 300}}) {
            expectTrue(board.contains(p.X, p.Y), "inside the board");
            const TColor expect = (!c.started || c.paused) ? tileAt(p.X, p.Y) : clWhite;
            expectEqual(colorName(shot.at(p.X, p.Y)), colorName(expect),
                        "inside the board at " + std::to_string(p.X) + ", " + std::to_string(p.Y));
        }
    }
}

void leavingWithoutARunningGame()
{
    for (const std::string state : {"idle", "paused", "over"}) {
        checkContext = "leavingWithoutARunningGame, " + state;
        DialogRecorder dialogs;
        NullGame w;
        if (state != "idle")
            w.click(w->btnStart, mbLeft, 30, 30);
        if (state == "paused")
            w.click(w->BtnPause, mbLeft, 20, 20);
        if (state == "over") {
            w.enterRow({w->Answer[0], w->Answer[1], w->Answer[2], w->Answer[3]});
            expectTrue(!w->Timer1->Enabled(), "the clock stopped by the win");
        }
        w->BestTime = 123;
        dialogs.shown.clear();
        w.click(w->Image10, mbLeft, 10, 10);
        expectTrue(dialogs.shown.empty(), "no question");
        expectTrue(windowHidden(w), "the window closed");
        expectTrue(Application->Terminated(), "the application ends");
        expectTrue(settingsText(w).find("Best=123") != std::string::npos, "saved: " + settingsText(w));
    }
}

void leavingARunningGame()
{
    for (int answer : {int(IDYES), int(IDNO)}) {
        checkContext = std::string("leavingARunningGame, ") + (answer == IDYES ? "yes" : "no");
        DialogRecorder dialogs;
        dialogs.answer = answer;
        NullGame w;
        w.click(w->btnStart, mbLeft, 30, 30);
        expectTrue(w->Timer1->Enabled(), "running");
        w->Seconds = 41;
        w->BestTime = 77;
        bool clockRanDuringQuestion = true;
        dialogs.onShow = [&](const DialogRequest &) { clockRanDuringQuestion = w->Timer1->Enabled(); };
        w.click(w->Image10, mbLeft, 10, 10);

        expectEqual(dialogs.shown.size(), size_t(1), "one question");
        if (dialogs.shown.size() != 1)
            continue;
        const DialogRequest &q = dialogs.shown.front();
        expectTrue(q.kind == DialogRequest::Question, "a question");
        expectEqual(q.caption, std::string("Exit"), "its caption");
        expectEqual(q.text, std::string("Do you really want to leave?, \r\nthe game have not finished yet!"), "its text");
        expectEqual(q.flags & 0xF, unsigned(MB_YESNO), "Yes and No");
        expectTrue(q.flags & MB_ICONQUESTION, "the question icon");
        expectEqual(q.flags & 0xF00, 0u, "Yes is the default button");
        expectTrue(q.owner == w.get(), "owned by the game window");
        expectTrue(!clockRanDuringQuestion, "the clock stopped during the question");

        if (answer == IDYES) {
            expectTrue(windowHidden(w), "the window closed");
            expectTrue(Application->Terminated(), "the application ends");
            expectTrue(settingsText(w).find("Best=77") != std::string::npos, "saved: " + settingsText(w));
        } else {
            expectTrue(windowShown(w), "the window stays");
            expectTrue(!Application->Terminated(), "the application goes on");
            expectTrue(w->Timer1->Enabled(), "the clock runs again");
            expectEqual(w->Seconds, 41, "the game goes on from the same second");
            expectEqual(settingsText(w), std::string(), "nothing saved");
        }
    }
}

void failedSaveKeepsTheWindowOpen()
{
    DialogRecorder dialogs;
    dialogs.answer = IDYES;
    NullGame w;
    // A regular file where the settings directory should be: the save cannot succeed.
    const std::filesystem::path blocker = w.settings / "not-a-directory";
    expectTrue(bool(std::ofstream(blocker)), "the blocking file made");
    w.port.Settings = blocker.string();
    w.click(w->btnStart, mbLeft, 30, 30);
    w.click(w->Image10, mbLeft, 10, 10);

    expectEqual(dialogs.shown.size(), size_t(2), "the question, then the error");
    if (dialogs.shown.size() == 2) {
        expectTrue(dialogs.shown[0].kind == DialogRequest::Question, "the question first");
        const DialogRequest &err = dialogs.shown[1];
        expectTrue(err.kind == DialogRequest::Error, "an error box");
        expectEqual(err.caption, std::string("Zoravel"), "its caption");
        expectTrue(err.flags & MB_ICONSTOP, "the stop icon");
        expectTrue(err.text.starts_with("Unable to write to") && err.text.ends_with("."), "its text: " + err.text);
    }
    expectTrue(windowShown(w), "the window stays open");
    expectTrue(!Application->Terminated(), "the application goes on");
    expectTrue(!w->Timer1->Enabled(), "the Yes stopped the clock for good");

    // So a second click leaves without asking, and fails the same way.
    dialogs.shown.clear();
    w.click(w->Image10, mbLeft, 10, 10);
    expectEqual(dialogs.shown.size(), size_t(1), "one box");
    expectTrue(!dialogs.shown.empty() && dialogs.shown[0].kind == DialogRequest::Error, "the error alone");
    expectTrue(windowShown(w), "the window stays open again");

    // Once the settings can be written again, leaving works.
    w.port.Settings = w.settings.string();
    dialogs.shown.clear();
    w.click(w->Image10, mbLeft, 10, 10);
    expectTrue(dialogs.shown.empty(), "no box");
    expectTrue(windowHidden(w), "the window closed");
    expectTrue(Application->Terminated(), "the application ends");
}

void closeRequestSavesLikeTheExitImage()
{
    // The window system's close (Alt+F4, the task list) arrives as a close request.
    DialogRecorder dialogs;
    NullGame w;
    Application->MainForm = w.get();
    w.click(w->btnStart, mbLeft, 30, 30);
    w->BestTime = 55;
    w.port.PostClose(w->WindowId());
    w.settle();
    expectTrue(dialogs.shown.empty(), "no question");
    expectTrue(windowHidden(w), "the window closed");
    expectTrue(Application->Terminated(), "the application ends");
    expectTrue(settingsText(w).find("Best=55") != std::string::npos, "saved: " + settingsText(w));
}

void enterThatDismissedAMessageDoesNotStartANewGame()
{
    // A message box closes on the press of Enter; the release then reaches the focused
    // Start button. Only a press and release that both reach it click it.
    DialogRecorder dialogs;
    NullGame w;
    w->btnStart->SetFocus();
    w.click(w->btnStart, mbLeft, 30, 30);
    w.enterRow({w->Answer[0], w->Answer[1], w->Answer[2], w->Answer[3]});
    expectEqual(stateName(gameState(w.get(), true)), std::string("over"), "won");
    expectEqual(w->RowNo, 2, "RowNo after the win");
    const Shot board = shotOf(w->Paintbox1->Picture().Surface());
    expectTrue(w->ActiveControl() == w->btnStart, "Start has the focus");
    w.keyUp(VK_RETURN);
    expectEqual(stateName(gameState(w.get(), true)), std::string("over"), "a release alone clicks nothing");
    expectEqual(w->RowNo, 2, "RowNo after the release");
    expectTrue(shotOf(w->Paintbox1->Picture().Surface()) == board, "the board unchanged");
    // Enter pressed and released on the button still starts a game.
    w.key(VK_RETURN);
    expectEqual(stateName(gameState(w.get(), true)), std::string("running"), "Enter starts a game");
    expectEqual(w->RowNo, 1, "RowNo of the new game");
}

// The move handle hands a left press to the port's move, from the press's place in the window;
// the other buttons do nothing.
void onlyTheLeftButtonMovesTheWindow()
{
    for (TMouseButton b : {mbRight, mbMiddle}) {
        checkContext = std::string("onlyTheLeftButtonMovesTheWindow, ") + (b == mbRight ? "right" : "middle");
        NullGame w;
        w.press(w->Image9, b, 15, 16); // (420, 20) of the window
        w.moveTo(w.get(), 370, 50);
        w.release(w->Image9, b, 15, 16);
        expectEqual(w.port.PointerMoves.size(), size_t(0), "no move");
    }
    checkContext = "onlyTheLeftButtonMovesTheWindow, left";
    NullGame w;
    w.press(w->Image9, mbLeft, 15, 16);
    expectEqual(w.port.PointerMoves.size(), size_t(1), "one move");
    if (!w.port.PointerMoves.empty()) {
        const auto &m = w.port.PointerMoves.front();
        expectTrue(m.Window == w->WindowId(), "of the game window");
        expectTrue(m.X == 420 && m.Y == 20, "from the press at 420, 20: " + std::to_string(m.X) + ", " + std::to_string(m.Y));
    }
}

// The release of the press that began the move went to the move, not to the window: the next
// press elsewhere is a press of its own, and clicks what it lands on.
void theMoveTakesThePress()
{
    DialogRecorder dialogs;
    NullGame w;
    w.port.ForgetPress();
    w.press(w->Image9, mbLeft, 15, 16);
    expectEqual(w.port.PointerMoves.size(), size_t(1), "the move asked for");
    w.moveTo(w.get(), 5, 5);
    w.moveTo(w.get(), 200, 150);
    expectEqual(w.port.PointerMoves.size(), size_t(1), "moves of the pointer ask for no other");
    w.click(w->btnStart, mbLeft, 30, 30);
    expectEqual(stateName(gameState(w.get(), true)), std::string("running"), "Start clicked after the move");
}

} // namespace

int main()
{
    runTest("surfaceMatchesTheTable", surfaceMatchesTheTable);
    runTest("tilesLineUpFromTheTopLeftAndAreCut", tilesLineUpFromTheTopLeftAndAreCut);
    runTest("rimIsRaisedAndFramesSunken", rimIsRaisedAndFramesSunken);
    runTest("frameColoursAreReadAtEveryPaint", frameColoursAreReadAtEveryPaint);
    runTest("framesStayAroundHiddenAndDisabledControls", framesStayAroundHiddenAndDisabledControls);
    runTest("leavingWithoutARunningGame", leavingWithoutARunningGame);
    runTest("leavingARunningGame", leavingARunningGame);
    runTest("failedSaveKeepsTheWindowOpen", failedSaveKeepsTheWindowOpen);
    runTest("closeRequestSavesLikeTheExitImage", closeRequestSavesLikeTheExitImage);
    runTest("enterThatDismissedAMessageDoesNotStartANewGame", enterThatDismissedAMessageDoesNotStartANewGame);
    runTest("onlyTheLeftButtonMovesTheWindow", onlyTheLeftButtonMovesTheWindow);
    runTest("theMoveTakesThePress", theMoveTakesThePress);
    return checksResult();
}
