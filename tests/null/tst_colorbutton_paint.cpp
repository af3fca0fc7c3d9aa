// Colour button painting, checked pixel by pixel in the window's pixels at the button's place.
// The expected text is drawn by the port's own renderer, laid out here by the placement rules.
#include "controls/ColorButton95.h"
#include "platform/Form.h"
#include "tests/support/NullGame.h"
#include "tests/support/PlainCheck.h"
#include "window/GameFont.h"
#include <algorithm>
#include <climits>
#include <memory>

namespace {

constexpr TColor kFace = 12615680;               // the game's button colour, RGB(0, 128, 192)
constexpr TColor kLight = RGBColor(50, 178, 242); // worked out by hand from the face colour
constexpr TColor kDark = RGBColor(0, 64, 128);
constexpr TColor kParent = RGBColor(90, 20, 40);  // the host window, so an unpainted ring shows
constexpr TColor kIconRed = RGBColor(255, 0, 0);

TColor inverted(TColor c)
{
    return c ^ 0xFFFFFF;
}

std::string name(TColor c)
{
    return "(" + std::to_string(GetRValue(c)) + ", " + std::to_string(GetGValue(c)) + ", " + std::to_string(GetBValue(c)) + ")";
}

std::string point(int x, int y)
{
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Pixels at 1x: the top-left device pixel of each.
struct Shot {
    int width = 0, height = 0;
    std::vector<TColor> pixels;
    TColor at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height ? pixels[size_t(y * width + x)] : clBlack; }
};

// The part (x, y, w, h) of a surface.
Shot shotOf(const core::TPixelSurface &s, int x, int y, int w, int h)
{
    Shot shot{w, h, {}};
    const int k = s.Ratio();
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            shot.pixels.push_back(i >= 0 && j >= 0 && i < s.Width() && j < s.Height() ? core::ColorOf(s.At(i * k, j * k)) : clBlack);
    return shot;
}

// A 32 x 32 red icon with one transparent pixel at (5, 5).
TPicture testIcon(int w = 32, int h = 32)
{
    core::TPixelSurface pixels(w, h, 1, true, core::PixelOf(kIconRed));
    pixels.Row(5)[5] = 0;
    TPicture p;
    p.SetIcon(std::move(pixels));
    return p;
}

TFont arial12White()
{
    return Arial(12, clWhite);
}

// A host window with one colour button, set up like the game's buttons unless changed.
struct Host {
    NullPortScope &scope;
    std::unique_ptr<TForm> form;
    TColor95Button *b = nullptr;

    Host(NullPortScope &s, int w, int h, const std::string &caption, bool withIcon = true) : scope(s)
    {
        form = std::make_unique<TForm>();
        form->SetBorderStyle(bsNone);
        form->SetClientSize(200, 120);
        form->SetColor(kParent);
        b = new TColor95Button(form.get());
        b->SetBounds(10, 10, w, h);
        b->SetCaption(caption);
        b->SetAlignment(alBottomCenter);
        b->SetBevelSize(1);
        b->SetColor(kFace);
        b->SetFont(arial12White());
        if (withIcon)
            b->SetPicture(testIcon());
        b->SetSpacing(5);
        b->SetStyle(TButtonStyle{bsShowFocus, bsShowKey});
        form->FinishCreate();
    }
    // Shown without the focus (a first showing gives it to the first tab stop); a test that
    // wants it focused says so.
    void show()
    {
        if (form->Visible())
            return;
        b->SetTabStop(false);
        form->Show();
        scope.settle();
        b->SetTabStop(true);
    }
    // The button's pixels as the window shows them, painted as the window paints.
    Shot grab()
    {
        show();
        scope.settle();
        return shotOf(form->Surface(), b->Left(), b->Top(), b->Width(), b->Height());
    }
};

// The pixels of `text` drawn by the port in `font` with its cell's top-left corner at (x, y),
// and the accelerator underline of characters [k - 1, k) on the row the height of "ABC" below
// the cell, in white on black of size w x h: the expected ink of one caption copy.
Shot captionInk(core::TPort &port, int w, int h, const TFont &font, const std::string &text, int x, int y, int k)
{
    core::TPixelSurface ink(w, h, 1, false, core::PixelOf(clBlack));
    const core::TTypeface face = font.Typeface();
    port.DrawText(ink, x, y, face, clWhite, text, Rect(0, 0, w, h));
    if (k > 0) {
        const int u = y + port.MeasureText(face, "ABC").Height;
        const int x1 = x + port.MeasureText(face, text.substr(0, size_t(k - 1))).Width;
        const int x2 = x + port.MeasureText(face, text.substr(0, size_t(k))).Width;
        for (int i = std::max(x1, 0); i < std::min(x2, w); ++i)
            if (u >= 0 && u < h)
                ink.Row(u)[i] = core::PixelOf(clWhite);
    }
    return shotOf(ink, 0, 0, w, h);
}

// Every pixel inside `area` has `color` exactly where `ink` is white.
void expectInk(const Shot &img, const Shot &ink, TColor color, const TRect &area, const std::string &what)
{
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) {
            const bool want = ink.at(x, y) == clWhite;
            const bool got = img.at(x, y) == color;
            if (want != got) {
                fail(what + " at " + point(x, y) + ": " + (want ? "ink " : "no ink ") + name(color) + " expected, found " +
                     name(img.at(x, y)));
                return;
            }
        }
}

// Checks the one-pixel ring `inset` pixels in from the edge against the 3D frame rule: the
// top-left colour on the left column and the top row except its right end, the bottom-right
// colour on the right column and the bottom row.
void checkRing(const Shot &img, int inset, TColor tl, TColor br, const std::string &which)
{
    const int L = inset, T = inset, R = img.width - 1 - inset, B = img.height - 1 - inset;
    int wrong = 0;
    auto expect = [&](int x, int y, TColor c, const char *where) {
        if (img.at(x, y) != c && wrong++ < 3)
            fail(which + " ring, " + where + " " + point(x, y) + ": expected " + name(c) + ", found " + name(img.at(x, y)));
    };
    for (int y = T + 1; y < B; ++y) {
        expect(L, y, tl, "left edge");
        expect(R, y, br, "right edge");
    }
    for (int x = L + 1; x < R; ++x) {
        expect(x, T, tl, "top edge");
        expect(x, B, br, "bottom edge");
    }
    expect(L, T, tl, "top-left corner");
    expect(R, T, br, "top-right corner");
    expect(L, B, br, "bottom-left corner");
    expect(R, B, br, "bottom-right corner");
}

// The caption's cell position from the alignment table, for the font's measured text size.
core::TPoint captionCell(TAlignment a, int W, int H, int M, int TW, int TH)
{
    const int col = a % 3, row = a / 3;
    const int X = col == 0 ? M : col == 1 ? (W - 2 * M - TW) / 2 + M : W - M - TW;
    const int Y = row == 0 ? M : row == 1 ? (H - 2 * M - TH) / 2 + M : H - M - TH;
    return core::TPoint{X, Y};
}

// The leftmost column and the top row of the pixels inside `area` that are not `background`.
core::TPoint inkCorner(const Shot &img, const TRect &area, TColor background)
{
    int left = INT_MAX, top = INT_MAX;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            if (img.at(x, y) != background) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    return core::TPoint{left, top};
}

void colourOperations()
{
    struct Case {
        const char *name;
        TColor color, light, dark;
    };
    const Case cases[] = {
        {"game button", kFace, kLight, kDark},
        {"clamped both ways", RGBColor(230, 10, 255), RGBColor(255, 60, 255), RGBColor(166, 0, 191)},
        {"black", clBlack, RGBColor(50, 50, 50), clBlack},
        {"white", clWhite, clWhite, RGBColor(191, 191, 191)},
    };
    NullPortScope scope;
    for (const Case &c : cases) {
        checkContext = std::string("colourOperations, ") + c.name;
        expectEqual(name(TColor95Button::LightenColor(c.color)), name(c.light), "light");
        expectEqual(name(TColor95Button::DarkenColor(c.color)), name(c.dark), "dark");
    }
}

void systemColourIsResolvedFirst()
{
    NullPortScope scope;
    const TColor face = ColorToRGB(clBtnFace);
    expectEqual(TColor95Button::LightenColor(clBtnFace) & clSystemColor, 0u, "a plain colour");
    expectEqual(TColor95Button::LightenColor(clBtnFace), TColor95Button::LightenColor(face), "light of the face");
    expectEqual(TColor95Button::DarkenColor(clBtnFace), TColor95Button::DarkenColor(face), "dark of the face");
    // The platform's current button face, whatever it is.
    scope.port.Palette[15] = RGBColor(100, 150, 200);
    expectEqual(name(TColor95Button::LightenColor(clBtnFace)), name(RGBColor(150, 200, 250)), "light of another face");
    expectEqual(name(TColor95Button::DarkenColor(clBtnFace)), name(RGBColor(36, 86, 136)), "dark of another face");
}

// The bevel table, on the worked example's btnStart (116 x 65, BevelSize 1).
void bevels()
{
    struct Case {
        const char *name;
        TButtonBevel bevel;
        bool pressed, enabled;
        TColor innerTL, innerBR, outerTL, outerBR;
    };
    const Case cases[] = {
        {"raised, up", bbRaised, false, true, kLight, kDark, kFace, clBlack},
        {"raised, down", bbRaised, true, true, kDark, kLight, clBlack, kFace},
        {"raised, disabled", bbRaised, false, false, kLight, kDark, kFace, clBlack},
        {"lowered, up", bbLowered, false, true, kDark, kLight, clBlack, kFace},
        {"lowered, down", bbLowered, true, true, kLight, kDark, kFace, clBlack},
        {"lowered, disabled", bbLowered, false, false, kDark, kLight, clBlack, kFace},
        // No frames: the face fills the inside and the outer ring keeps the parent's colour.
        {"none, up", bbNone, false, true, kFace, kFace, kParent, kParent},
        {"none, down", bbNone, true, true, kFace, kFace, kParent, kParent},
        {"none, disabled", bbNone, false, false, kFace, kFace, kParent, kParent},
    };
    for (const Case &c : cases) {
        checkContext = std::string("bevels, ") + c.name;
        NullPortScope scope;
        Host h(scope, 116, 65, "&Start New");
        h.show();
        h.b->SetBevelStyle(c.bevel);
        h.b->SetEnabled(c.enabled);
        if (c.pressed) {
            // The right button presses without clicking.
            scope.port.ForgetPress();
            scope.press(h.b, mbRight, 58, 30);
            expectTrue(h.b->PressState() == prDown, "pressed");
        }
        const Shot img = h.grab();
        expectEqual(int(h.b->PressState()), int(c.enabled ? (c.pressed ? prDown : prUp) : prDisabled), "press state");
        if (c.pressed)
            scope.release(h.b, mbRight, 58, 30);
        checkRing(img, 0, c.outerTL, c.outerBR, "outer");
        checkRing(img, 1, c.innerTL, c.innerBR, "inner");
        // Just inside the bevel the face begins.
        expectEqual(name(img.at(2, 2)), name(kFace), "the face's top-left");
        expectEqual(name(img.at(113, 62)), name(kFace), "the face's bottom-right");
        if (c.pressed) {
            const Shot after = h.grab();
            expectTrue(h.b->PressState() == prUp, "up after the release");
            expectEqual(name(after.at(0, 0)), name(c.bevel == bbLowered ? clBlack : c.bevel == bbNone ? kParent : kFace),
                        "the outer ring at rest");
        }
    }
}

// A wider bevel: each of its rings follows the same rule.
void bevelOfThree()
{
    NullPortScope scope;
    Host h(scope, 60, 40, "", false);
    h.b->SetBevelSize(3);
    const Shot img = h.grab();
    checkRing(img, 0, kFace, clBlack, "outer");
    for (int i = 1; i <= 3; ++i)
        checkRing(img, i, kLight, kDark, "inner " + std::to_string(i));
    expectEqual(name(img.at(4, 4)), name(kFace), "the face");
}

// The worked example: icon corner, caption cell, underline and focus rectangle.
void workedExample()
{
    struct Case {
        const char *name;
        int w, h;
        const char *caption;
        core::TPoint icon;
        TRect focus; // right and bottom exclusive
    };
    const Case cases[] = {
        {"btnStart", 116, 65, "&Start New", {42, 6}, Rect(6, 6, 110, 59)},
        {"BtnPause", 66, 56, "&Pause", {17, 6}, Rect(6, 6, 60, 50)},
    };
    for (const Case &c : cases) {
        checkContext = std::string("workedExample, ") + c.name;
        const int w = c.w, h = c.h;
        NullPortScope scope;
        Host host(scope, w, h, c.caption);
        const Shot img = host.grab();
        expectTrue(!host.b->HasFocus(), "without the focus");

        // Icon: top-left and bottom-right corners, and its transparent pixel shows the face.
        const int ix = c.icon.X, iy = c.icon.Y;
        expectEqual(name(img.at(ix, iy)), name(kIconRed), "the icon's top-left");
        expectEqual(name(img.at(ix - 1, iy)), name(kFace), "left of the icon");
        expectEqual(name(img.at(ix, iy - 1)), name(kFace), "above the icon");
        expectEqual(name(img.at(ix + 31, iy + 31)), name(kIconRed), "the icon's bottom-right");
        expectEqual(name(img.at(ix + 32, iy + 10)), name(kFace), "right of the icon");
        expectEqual(name(img.at(ix + 5, iy + 5)), name(kFace), "the icon's transparent pixel");

        // Caption: T measured in the drawing font, X = (W - 12 - TW) div 2 + 6, Y = H - 6 - TH.
        const TFont font = arial12White();
        const core::TTypeface face = font.Typeface();
        const std::string text = std::string(c.caption).substr(1);
        const core::TTextMetrics m = scope.port.MeasureText(face, text);
        const int X = (w - 12 - m.Width) / 2 + 6;
        const int Y = h - 6 - m.Height;
        const Shot ink = captionInk(scope.port, w, h, font, text, X, Y, 1);
        expectInk(img, ink, clWhite, Bounds(2, 2, w - 4, h - 4), "the caption");
        // The underline: row Y + height of "ABC", from X to X + width of the first letter.
        const int U = Y + scope.port.MeasureText(face, "ABC").Height;
        const int end = X + scope.port.MeasureText(face, text.substr(0, 1)).Width;
        expectEqual(name(img.at(X, U)), name(clWhite), "the underline's start");
        expectEqual(name(img.at(end - 1, U)), name(clWhite), "the underline's end");
        expectEqual(name(img.at(X - 1, U)), name(kFace), "left of the underline");
        expectEqual(name(img.at(end, U)), name(kFace), "right of the underline");

        // Focused, the dotted rectangle inverts what lies beneath it.
        host.b->SetFocus();
        expectTrue(host.b->HasFocus(), "focused");
        const Shot focused = host.grab();
        const int L = c.focus.Left, T = c.focus.Top, R = c.focus.Right, B = c.focus.Bottom;
        int checked = 0, wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool onOutline = x >= L && x < R && y >= T && y < B && (x == L || x == R - 1 || y == T || y == B - 1);
                const TColor before = img.at(x, y);
                const TColor want = onOutline && ((x - L) + (y - T)) % 2 == 0 ? inverted(before) : before;
                // The icon is drawn after the rectangle and covers it.
                const bool underIcon = x >= ix && x < ix + 32 && y >= iy && y < iy + 32;
                if (underIcon)
                    continue;
                if (focused.at(x, y) != want && wrong++ == 0)
                    fail("focus at " + point(x, y) + ": expected " + name(want) + ", found " + name(focused.at(x, y)));
                checked += onOutline;
            }
        expectEqual(wrong, 0, "pixels off the focus rectangle");
        expectTrue(checked > 100, "outline pixels checked: " + std::to_string(checked));
        expectEqual(name(focused.at(L, T)), name(inverted(kFace)), "the rectangle's top-left");
        expectEqual(name(focused.at(R - 1, B - 1)), name((R - 1 - L + B - 1 - T) % 2 ? kFace : inverted(kFace)),
                    "the rectangle's bottom-right");
    }
}

// Disabled: bevel at rest, no focus, the caption twice: Light one pixel right and down, Dark
// at the normal place over it, each with its underline.
void disabledCaptionIsEmbossed()
{
    NullPortScope scope;
    Host host(scope, 116, 65, "&Start New");
    host.show();
    host.b->SetFocus();
    expectTrue(host.b->HasFocus(), "focused");
    host.b->SetEnabled(false);
    expectTrue(!host.b->HasFocus(), "the focus gone with the enabling");
    const Shot img = host.grab();
    expectTrue(host.b->PressState() == prDisabled, "disabled");
    const TFont font = arial12White();
    const core::TTypeface face = font.Typeface();
    const std::string text = "Start New";
    const core::TTextMetrics m = scope.port.MeasureText(face, text);
    const int X = (104 - m.Width) / 2 + 6;
    const int Y = 59 - m.Height;
    const Shot darkInk = captionInk(scope.port, 116, 65, font, text, X, Y, 1);
    Shot lightInk = captionInk(scope.port, 116, 65, font, text, X + 1, Y + 1, 1);
    for (size_t i = 0; i < lightInk.pixels.size(); ++i) // the dark copy lies over the light one
        if (darkInk.pixels[i] == clWhite)
            lightInk.pixels[i] = clBlack;
    const TRect inside = Bounds(2, 2, 112, 61);
    expectInk(img, darkInk, kDark, inside, "the dark copy");
    expectInk(img, lightInk, kLight, inside, "the light copy");
    expectEqual(name(img.at(X + 1, Y + scope.port.MeasureText(face, "ABC").Height + 1)), name(kLight), "the light underline");
    expectEqual(name(img.at(6, 6)), name(kFace), "no focus rectangle");
    // The button's own font keeps its colour.
    expectEqual(name(host.b->Font().Color), name(clWhite), "the button's font");
}

void bbNoneFocusRectangle()
{
    NullPortScope scope;
    Host host(scope, 66, 56, "", false);
    host.b->SetBevelStyle(bbNone);
    host.show();
    host.b->SetFocus();
    expectTrue(host.b->HasFocus(), "focused");
    const Shot img = host.grab();
    // (S, S, W - S, H - S) with Spacing 5.
    expectEqual(name(img.at(5, 5)), name(inverted(kFace)), "(5, 5)");
    expectEqual(name(img.at(6, 5)), name(kFace), "(6, 5)");
    expectEqual(name(img.at(7, 5)), name(inverted(kFace)), "(7, 5)");
    expectEqual(name(img.at(4, 5)), name(kFace), "(4, 5)");
    expectEqual(name(img.at(5, 4)), name(kFace), "(5, 4)");
    expectEqual(name(img.at(5, 50)), name(kFace), "bottom row 50: (0 + 45) is odd");
    expectEqual(name(img.at(6, 50)), name(inverted(kFace)), "(6, 50)");
    expectEqual(name(img.at(60, 6)), name(inverted(kFace)), "right column 60");
    expectEqual(name(img.at(61, 6)), name(kFace), "(61, 6)");
    expectEqual(name(img.at(6, 51)), name(kFace), "(6, 51)");
    expectEqual(name(img.at(0, 0)), name(kParent), "no frame: the parent's colour");
}

void spacingZeroFocusRunsOverBevel()
{
    NullPortScope scope;
    Host host(scope, 40, 30, "", false);
    host.b->SetSpacing(0);
    host.show();
    host.b->SetFocus();
    expectTrue(host.b->HasFocus(), "focused");
    const Shot img = host.grab();
    // (B, B, W - B, H - B): the inner bevel's ring, inverted at every other pixel.
    expectEqual(name(img.at(1, 1)), name(inverted(kLight)), "(1, 1)");
    expectEqual(name(img.at(2, 1)), name(kLight), "(2, 1)");
    expectEqual(name(img.at(3, 1)), name(inverted(kLight)), "(3, 1)");
    expectEqual(name(img.at(38, 28)), name(inverted(kDark)), "(38, 28): (37 + 27) even");
    expectEqual(name(img.at(0, 0)), name(kFace), "the outer ring");
}

// Picture placement: the side away from the caption, or centred, or stretched.
void picturePlacement()
{
    struct Case {
        const char *name;
        TAlignment alignment;
        int extraStyle; // -1: none
        core::TPoint topLeft;
    };
    // W 100, H 80, B 2, S 3 (M 5), icon 20 x 16.
    const Case cases[] = {
        {"top left", alTopLeft, -1, {40, 59}},
        {"top center", alTopCenter, -1, {40, 59}},
        {"top right", alTopRight, -1, {40, 59}},
        {"middle left", alMiddleLeft, -1, {75, 32}},
        {"middle center", alMiddleCenter, -1, {40, 32}},
        {"middle right", alMiddleRight, -1, {5, 32}},
        {"bottom left", alBottomLeft, -1, {40, 5}},
        {"bottom center", alBottomCenter, -1, {40, 5}},
        {"bottom right", alBottomRight, -1, {40, 5}},
        {"center wins over alignment", alMiddleRight, bsCenter, {40, 32}},
        {"icon with stretch stays its size at M, M", alBottomCenter, bsStretch, {5, 5}},
    };
    for (const Case &c : cases) {
        checkContext = std::string("picturePlacement, ") + c.name;
        NullPortScope scope;
        Host host(scope, 100, 80, "", false);
        host.b->SetBevelSize(2);
        host.b->SetSpacing(3);
        host.b->SetAlignment(c.alignment);
        TButtonStyle style{bsShowFocus, bsShowKey};
        if (c.extraStyle >= 0)
            style.Bits |= uint8_t(1u << c.extraStyle);
        host.b->SetStyle(style);
        host.b->SetPicture(testIcon(20, 16));
        const Shot img = host.grab();
        const int x = c.topLeft.X, y = c.topLeft.Y;
        expectEqual(name(img.at(x, y)), name(kIconRed), "the top-left corner");
        expectEqual(name(img.at(x + 19, y + 15)), name(kIconRed), "the bottom-right corner");
        expectEqual(name(img.at(x + 5, y + 5)), name(kFace), "the transparent pixel");
        expectEqual(name(img.at(x - 1, y)), name(kFace), "left of it");
        expectEqual(name(img.at(x, y - 1)), name(kFace), "above it");
        expectEqual(name(img.at(x + 20, y + 15)), name(kFace), "right of it");
        expectEqual(name(img.at(x + 19, y + 16)), name(kFace), "below it");
    }
}

// A bitmap is scaled into the stretch rectangle (M, M, W - M, H - M); its four quarters land
// in the four quarters of that rectangle.
void bitmapIsStretched()
{
    NullPortScope scope;
    Host host(scope, 100, 80, "", false);
    host.b->SetBevelSize(2);
    host.b->SetSpacing(3);
    host.b->SetStyle(TButtonStyle{bsStretch, bsCenter});
    core::TPixelSurface q(2, 2, 1);
    q.Row(0)[0] = core::PixelOf(RGBColor(255, 0, 0));
    q.Row(0)[1] = core::PixelOf(RGBColor(0, 255, 0));
    q.Row(1)[0] = core::PixelOf(RGBColor(255, 255, 0));
    q.Row(1)[1] = core::PixelOf(RGBColor(255, 0, 255));
    TPicture bmp;
    bmp.SetBitmap(std::move(q));
    host.b->SetPicture(bmp);
    const Shot img = host.grab();
    expectEqual(name(img.at(5, 5)), name(RGBColor(255, 0, 0)), "top-left quarter");
    expectEqual(name(img.at(49, 39)), name(RGBColor(255, 0, 0)), "top-left quarter's end");
    expectEqual(name(img.at(94, 5)), name(RGBColor(0, 255, 0)), "top-right quarter");
    expectEqual(name(img.at(5, 74)), name(RGBColor(255, 255, 0)), "bottom-left quarter");
    expectEqual(name(img.at(94, 74)), name(RGBColor(255, 0, 255)), "bottom-right quarter");
    expectEqual(name(img.at(95, 74)), name(kFace), "right of the rectangle");
    expectEqual(name(img.at(94, 75)), name(kFace), "below the rectangle");
    expectEqual(name(img.at(4, 5)), name(kFace), "left of the rectangle");
    // Without stretch the same bitmap is a plain copy at its own size, centred.
    host.b->SetStyle(TButtonStyle{bsCenter});
    const Shot plain = host.grab();
    expectEqual(name(plain.at(49, 39)), name(RGBColor(255, 0, 0)), "centred: top-left");
    expectEqual(name(plain.at(50, 40)), name(RGBColor(255, 0, 255)), "centred: bottom-right");
    expectEqual(name(plain.at(51, 40)), name(kFace), "centred: right of it");
}

void autoSize()
{
    NullPortScope scope;
    Host host(scope, 116, 65, "&Start New");
    host.b->SetStyle(TButtonStyle{bsAutoSize, bsCenter});
    host.grab();
    expectEqual(host.b->Width(), 34, "width");
    expectEqual(host.b->Height(), 34, "height");
    const Shot img = host.grab();
    expectTrue(img.width == 34 && img.height == 34, "painted at 34 x 34");
    expectEqual(name(img.at(33, 33)), name(clBlack), "the outer ring's corner");
    expectEqual(name(img.at(1, 1)), name(kIconRed), "centred: ((34 - 32) div 2, (34 - 32) div 2)");
    expectEqual(name(img.at(32, 32)), name(kIconRed), "the icon's bottom-right");

    Host empty(scope, 116, 65, "&Start New", false);
    empty.b->SetStyle(TButtonStyle{bsAutoSize});
    empty.grab();
    expectEqual(empty.b->Width(), 116, "no picture: the width stays");
    expectEqual(empty.b->Height(), 65, "no picture: the height stays");
}

// The caption's place for every alignment, measured in the drawing font.
void captionPlacement()
{
    for (int a = alTopLeft; a <= alBottomRight; ++a) {
        checkContext = "captionPlacement, alignment " + std::to_string(a);
        NullPortScope scope;
        Host host(scope, 100, 80, "W&ig", false);
        host.b->SetBevelSize(2);
        host.b->SetSpacing(3);
        host.b->SetAlignment(TAlignment(a));
        const Shot img = host.grab();
        const TFont font = arial12White();
        const core::TTextMetrics m = scope.port.MeasureText(font.Typeface(), "Wig");
        const core::TPoint cell = captionCell(TAlignment(a), 100, 80, 5, m.Width, m.Height);
        const Shot ink = captionInk(scope.port, 100, 80, font, "Wig", cell.X, cell.Y, 2);
        expectInk(img, ink, clWhite, Bounds(3, 3, 94, 74), "the caption");
    }
}

// The caption's cell worked out by hand (M 6) for the port's 12-pixel text widths, and found
// in the window's pixels from the caption's leftmost and top ink, less where that ink lies
// when the same text is drawn alone with its cell at (0, 0).
void captionPositionByHand()
{
    struct Case {
        const char *name;
        int w, h;
        TAlignment alignment;
        const char *caption;
        int tw; // the width the positions were worked out for; TH is 15
        core::TPoint cell;
    };
    // The null port's box font: 12-pixel text six pixels a character, lines 15 high.
    const Case cases[] = {
        // X = (116 - 12 - 54) div 2 + 6, Y = 65 - 6 - 15.
        {"btnStart", 116, 65, alBottomCenter, "&Start New", 54, {31, 44}},
        // X = (66 - 12 - 30) div 2 + 6, Y = 56 - 6 - 15.
        {"BtnPause", 66, 56, alBottomCenter, "&Pause", 30, {18, 35}},
        // Wider than W - 2M: X = (60 - 12 - 54) div 2 + 6 = -3 + 6, Y = (40 - 12 - 15) div 2 + 6.
        {"wider than the inside", 60, 40, alMiddleCenter, "&Start New", 54, {3, 12}},
        // And by an odd difference, halved toward zero: X = (59 - 12 - 54) div 2 + 6 = -3 + 6.
        {"wider by an odd difference", 59, 40, alMiddleCenter, "&Start New", 54, {3, 12}},
        // X = (101 - 12 - 30) div 2 + 6, Y = M.
        {"top centre, odd room", 101, 30, alTopCenter, "&Pause", 30, {35, 6}},
        // X = 116 - 6 - 54, Y = (65 - 12 - 15) div 2 + 6.
        {"middle right", 116, 65, alMiddleRight, "&Start New", 54, {56, 25}},
        {"middle left", 116, 65, alMiddleLeft, "&Start New", 54, {6, 25}},
    };
    for (const Case &c : cases) {
        checkContext = std::string("captionPositionByHand, ") + c.name;
        NullPortScope scope;
        const TFont font = arial12White();
        const core::TTypeface face = font.Typeface();
        const std::string text = std::string(c.caption).substr(1);
        const core::TTextMetrics m = scope.port.MeasureText(face, text);
        expectTrue(m.Width == c.tw && m.Height == 15, "the font is not the one the cells were worked out for");

        // The text alone, its cell at (0, 0).
        core::TPixelSurface alone(200, 40, 1, false, core::PixelOf(clBlack));
        scope.port.DrawText(alone, 0, 0, face, clWhite, text, Rect(0, 0, 200, 40));
        const core::TPoint bearing = inkCorner(shotOf(alone, 0, 0, 200, 40), Rect(0, 0, 200, 40), clBlack);

        Host host(scope, c.w, c.h, c.caption, false);
        host.b->SetAlignment(c.alignment);
        host.b->SetStyle(TButtonStyle{}); // no underline: only the letters are ink
        const Shot img = host.grab();
        const core::TPoint ink = inkCorner(img, Bounds(2, 2, c.w - 4, c.h - 4), kFace);
        expectEqual(point(ink.X - bearing.X, ink.Y - bearing.Y), point(c.cell.X, c.cell.Y), "the caption's cell");
    }
}

void captionEdgeCases()
{
    struct Case {
        const char *name, *caption;
        bool showKey;
        const char *drawn;
        int underlined; // 1-based position in the drawn text; 0 none
    };
    const Case cases[] = {
        {"ampersand last", "Ab&", true, "Ab", 0},
        {"double ampersand", "A&&b", true, "A&b", 2},
        {"no ampersand", "Abc", true, "Abc", 0},
        {"without bsShowKey", "&Start", false, "Start", 0},
        {"empty", "", true, "", 0},
        // Wider than W - 2M: the difference is halved toward zero and the rest is clipped.
        {"too wide", "&Much too long a caption", true, "Much too long a caption", 1},
    };
    for (const Case &c : cases) {
        checkContext = std::string("captionEdgeCases, ") + c.name;
        NullPortScope scope;
        Host host(scope, 60, 40, c.caption, false);
        host.b->SetAlignment(alMiddleCenter);
        host.b->SetStyle(c.showKey ? TButtonStyle{bsShowKey} : TButtonStyle{});
        const Shot img = host.grab();
        const TFont font = arial12White();
        const core::TTextMetrics m = scope.port.MeasureText(font.Typeface(), c.drawn);
        const core::TPoint cell = captionCell(alMiddleCenter, 60, 40, 6, m.Width, m.Height);
        const Shot ink = captionInk(scope.port, 60, 40, font, c.drawn, cell.X, cell.Y, c.underlined);
        expectInk(img, ink, clWhite, Bounds(2, 2, 56, 36), "the caption");
    }
}

} // namespace

int main()
{
    runTest("colourOperations", colourOperations);
    runTest("systemColourIsResolvedFirst", systemColourIsResolvedFirst);
    runTest("bevels", bevels);
    runTest("bevelOfThree", bevelOfThree);
    runTest("workedExample", workedExample);
    runTest("disabledCaptionIsEmbossed", disabledCaptionIsEmbossed);
    runTest("bbNoneFocusRectangle", bbNoneFocusRectangle);
    runTest("spacingZeroFocusRunsOverBevel", spacingZeroFocusRunsOverBevel);
    runTest("picturePlacement", picturePlacement);
    runTest("bitmapIsStretched", bitmapIsStretched);
    runTest("autoSize", autoSize);
    runTest("captionPlacement", captionPlacement);
    runTest("captionPositionByHand", captionPositionByHand);
    runTest("captionEdgeCases", captionEdgeCases);
    return checksResult();
}
