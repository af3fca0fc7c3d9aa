// The game on a screen of two or three device pixels a pixel (the program's argument; 2 unless
// given): the window keeps its 1x layout, each of its 1x pixels covering a block of device
// pixels; its rim, frames and wells are the 1x ones in those blocks, and every picture shows
// the art drawn for that density, not the 1x art enlarged.
#include "app/About.h"
#include "app/Splash.h"
#include "assets/Assets.h"
#include "platform/Density.h"
#include "tests/support/NullGame.h"
#include "tests/support/PlainCheck.h"
#include <algorithm>
#include <cstdlib>

namespace {

int k = 2; // the screen's density, for the whole run

// A rectangle by left, top, width and height.
struct Area {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

Area deviceArea(const Area &a, int ratio) { return {a.x * ratio, a.y * ratio, a.w * ratio, a.h * ratio}; }

// Device pixels, 0xAARRGGBB (premultiplied where there is alpha), row after row.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[size_t(y) * size_t(width) + size_t(x)]; }
    bool operator==(const Pixels &) const = default;
};

Pixels copyOf(const core::TPixelSurface &s, const Area &a)
{
    Pixels p{a.w, a.h, {}};
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x)
            p.px.push_back(x < s.DeviceWidth() && y < s.DeviceHeight() ? s.At(x, y) : 0u);
    return p;
}

Pixels allOf(const core::TPixelSurface &s) { return copyOf(s, {0, 0, s.DeviceWidth(), s.DeviceHeight()}); }

Pixels filled(int w, int h, TColor c) { return Pixels{w, h, std::vector<uint32_t>(size_t(w) * size_t(h), core::PixelOf(c))}; }

// Each pixel repeated r x r times.
Pixels enlarged(const Pixels &img, int r)
{
    Pixels out{img.width * r, img.height * r, {}};
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.px.push_back(img.at(x / r, y / r));
    return out;
}

// The background tile of `density` as the window lays it from its top-left corner, for the
// device rectangle `area`.
Pixels tiled(const Area &area, int density)
{
    const Pixels tile = allOf(artFile("background.bmp", density));
    Pixels out{area.w, area.h, {}};
    for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x)
            out.px.push_back(tile.at((area.x + x) % tile.width, (area.y + y) % tile.height));
    return out;
}

int channelGap(uint32_t a, uint32_t b)
{
    int gap = 0;
    for (int shift : {16, 8, 0})
        gap = std::max(gap, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return gap;
}

// The premultiplied pixel `p` laid over the opaque `b`.
uint32_t over(uint32_t p, uint32_t b)
{
    const int a = int(p >> 24);
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const int c = int((p >> shift) & 0xFF) + (int((b >> shift) & 0xFF) * (255 - a) + 127) / 255;
        out |= uint32_t(std::min(c, 255)) << shift;
    }
    return out;
}

std::string hex(uint32_t p)
{
    char s[8];
    std::snprintf(s, sizeof s, "#%06x", unsigned(p & 0xFFFFFF));
    return s;
}

// Whether `shown` is `picture` laid over `beneath`: fully opaque and fully clear pixels
// exactly, the partly clear edges of icons within the rounding of premultiplied blending.
// Says where it is not.
std::string differenceFromPicture(const Pixels &shown, const Pixels &picture, const Pixels &beneath)
{
    if (shown.width != picture.width || shown.height != picture.height)
        return "size " + std::to_string(shown.width) + "x" + std::to_string(shown.height) + ", the picture is " +
               std::to_string(picture.width) + "x" + std::to_string(picture.height);
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const uint32_t p = picture.at(x, y);
            const int a = int(p >> 24);
            const int allowed = (a == 0 || a == 255) ? 0 : 2;
            const uint32_t want = over(p, beneath.at(x, y));
            if (channelGap(shown.at(x, y), want) > allowed)
                return "device pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): shown " + hex(shown.at(x, y)) +
                       ", the art gives " + hex(want);
        }
    return {};
}

// How many pixels of `shown` are not what the 1x art enlarged over `beneath` would give.
int pixelsOtherThanEnlarged(const Pixels &shown, const Pixels &oneX, const Pixels &beneath, int r)
{
    const Pixels big = enlarged(oneX, r);
    int n = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if (channelGap(shown.at(x, y), over(big.at(x, y), beneath.at(x, y))) > 2)
                ++n;
    return n;
}

enum Beneath { Opaque, White, Tile, Face };

Pixels beneathOf(Beneath kind, const Area &area)
{
    switch (kind) {
    case White: return filled(area.w, area.h, clWhite);
    case Tile: return tiled(area, k);
    case Face: return filled(area.w, area.h, RGBColor(0, 128, 192)); // the buttons' colour
    default: return filled(area.w, area.h, RGBColor(255, 0, 255));   // never seen through a bitmap
    }
}

// What `shot` shows at the 1x rectangle `at` is `art`, of density k, over what lies beneath
// it, and a good part of it is other than the 1x picture `oneX` enlarged.
void expectArt(const core::TPixelSurface &shot, const Area &at, const Pixels &art, const Pixels &oneX, Beneath kind,
               const std::string &what)
{
    const Area area = deviceArea(at, k);
    const Pixels shown = copyOf(shot, area);
    const Pixels beneath = beneathOf(kind, area);
    const std::string diff = differenceFromPicture(shown, art, beneath);
    expectTrue(diff.empty(), what + ": " + diff);
    // Its own detail: a good part of it is not the 1x art's pixels repeated.
    const int own = pixelsOtherThanEnlarged(shown, oneX, beneath, k);
    expectTrue(own * 10 >= area.w * area.h, what + ": only " + std::to_string(own) + " of " +
                                                std::to_string(area.w * area.h) + " device pixels differ from the 1x art enlarged");
}

void expectFile(const core::TPixelSurface &shot, const Area &at, const char *file, Beneath kind)
{
    expectArt(shot, at, allOf(artFile(file, k)), allOf(artFile(file, 1)), kind, file);
}

// The window's own paint alone, without its controls: its surface as the paint handler
// leaves it, in a paint of the whole window.
core::TPixelSurface ownSurface(NullGame &w)
{
    core::TPixelSurface own;
    const TNotifyEvent paint = w->OnPaint;
    w->OnPaint = [&](TObject *sender) {
        paint(sender);
        own = w->Surface();
    };
    w->InvalidateRect(Rect(0, 0, w->ClientWidth(), w->ClientHeight()));
    w.settle();
    w->OnPaint = paint;
    return own;
}

// The rim, the frames and the wells are drawn in these three colours, which the blue tile
// never holds.
bool isFramePixel(uint32_t p)
{
    const TColor c = core::ColorOf(p);
    return c == RGBColor(0, 159, 236) || c == RGBColor(0, 74, 111) || c == clWhite;
}

// The game window's own surface painted on a 1x screen, in this run whose pictures are dense:
// its frames are those of a 1x screen, its tile the dense one reduced.
core::TPixelSurface oneXSurface()
{
    NullGame one(true, 1);
    return ownSurface(one);
}

void theScreenIsDense()
{
    NullPortScope scope(k);
    expectTrue(k == 2 || k == 3, "run at 2 or 3 device pixels a pixel");
    expectEqual(scope.port.Density(), k, "the port's density");
    expectEqual(PictureDensity(), k, "the pictures' density");
}

void windowKeepsItsLayoutInDevicePixels()
{
    NullGame w(true, k);
    const core::TPixelSurface &shot = w->Surface();
    expectEqual(shot.Ratio(), k, "the window's ratio");
    expectTrue(shot.DeviceWidth() == 447 * k && shot.DeviceHeight() == 315 * k, "447 x 315 in blocks of device pixels");
    const core::TNullPort::Window *pw = w.window(w.get());
    expectTrue(pw && pw->Surface == &shot && pw->Width == 447 && pw->Height == 315, "the port shows it at 447 x 315");
    // The game's own numbers stay 1x numbers.
    expectTrue(w->ClientWidth() == 447 && w->ClientHeight() == 315, "the client size");
    expectTrue(w->Paintbox1->BoundsRect() == Bounds(180, 46, 258, 255), "the board's place");
    expectTrue(w->Image1->Width() == 32 && w->Image1->Height() == 32, "an animal's size");
    expectTrue(w->Collection->Picture().Width() == 96 && w->Collection->Picture().Height() == 16, "the strip's size");
    TPicture &cell = w->Collection->GetCell(2);
    expectTrue(cell.Width() == 16 && cell.Height() == 16, "a cell's size");
    // Their pixels are the device's.
    const core::TPixelSurface &animal = w->Image1->Picture().Surface();
    expectTrue(animal.DeviceWidth() == 32 * k && animal.DeviceHeight() == 32 * k, "an animal's device pixels");
    const core::TPixelSurface &cellPixels = cell.Surface();
    expectTrue(cellPixels.DeviceWidth() == 16 * k && cellPixels.DeviceHeight() == 16 * k, "a cell's device pixels");
    expectEqual(cell.Bitmap().PixelRatio(), k, "a cell's ratio");
}

// Where the 1x surface is not the tile (the rim, the frames, the wells), each of its pixels is
// a k x k block of the window's; everywhere else the window shows the dense tile.
void ownSurfaceIsTheOneXSurfaceInBlocks()
{
    const core::TPixelSurface one = oneXSurface();
    expectEqual(one.Ratio(), 1, "the 1x surface");
    // The 1x surface is the one of the layout: raised rim, sunken frames, white wells.
    const TColor light = RGBColor(0, 159, 236), dark = RGBColor(0, 74, 111);
    expectTrue(core::ColorOf(one.At(1, 100)) == light, "rim, left");
    expectTrue(core::ColorOf(one.At(445, 100)) == dark, "rim, right");
    expectTrue(core::ColorOf(one.At(178, 100)) == dark, "board frame, left");
    expectTrue(core::ColorOf(one.At(439, 100)) == light, "board frame, right");
    expectTrue(core::ColorOf(one.At(150, 43)) == dark, "a well's frame");
    expectTrue(core::ColorOf(one.At(150, 44)) == clWhite, "a well's white");

    NullGame w(true, k);
    const core::TPixelSurface dense = ownSurface(w);
    expectTrue(dense.DeviceWidth() == 447 * k && dense.DeviceHeight() == 315 * k, "the dense surface's size");
    const Pixels tileK = tiled({0, 0, dense.DeviceWidth(), dense.DeviceHeight()}, k);
    int drawn = 0, wrong = 0;
    std::string first;
    for (int y = 0; y < dense.DeviceHeight(); ++y)
        for (int x = 0; x < dense.DeviceWidth(); ++x) {
            const uint32_t oneX = one.At(x / k, y / k);
            const bool tilePixel = !isFramePixel(oneX);
            const uint32_t want = tilePixel ? tileK.at(x, y) : oneX;
            drawn += !tilePixel;
            if (dense.At(x, y) != want && !wrong++)
                first = "device pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): " + hex(dense.At(x, y)) +
                        ", want " + hex(want);
        }
    expectEqual(wrong, 0, "device pixels off " + first);
    expectTrue(drawn > 3000 * k * k, "the rim alone covers 3032 1x pixels: " + std::to_string(drawn));
}

// The same in the window as the player sees it, controls and all: every rim, frame and well
// pixel that no control covers.
void windowShowsRimFramesAndWellsInBlocks()
{
    const core::TPixelSurface one = oneXSurface();
    NullGame w(true, k);
    w.settle();
    const core::TPixelSurface &shot = w->Surface();
    expectTrue(shot.DeviceWidth() == 447 * k && shot.DeviceHeight() == 315 * k, "the window's size");
    std::vector<Area> covered;
    for (const TControl *c : w->Controls())
        if (c->Visible())
            covered.push_back({c->Left(), c->Top(), c->Width(), c->Height()});
    int checked = 0, wrong = 0;
    std::string first;
    for (int y = 0; y < 315; ++y)
        for (int x = 0; x < 447; ++x) {
            if (!isFramePixel(one.At(x, y)))
                continue;
            if (std::any_of(covered.begin(), covered.end(), [&](const Area &r) { return r.contains(x, y); }))
                continue;
            ++checked;
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx)
                    if (shot.At(x * k + dx, y * k + dy) != one.At(x, y) && !wrong++)
                        first = "1x pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    expectEqual(wrong, 0, "device pixels off " + first);
    expectTrue(checked > 5000, "frame pixels checked: " + std::to_string(checked));
}

void picturesAreTheArtOfTheDensity()
{
    struct Case {
        const char *file;
        Area at;
        Beneath beneath;
    };
    const Case cases[] = {
        {"quennick.bmp", {9, 9, 123, 39}, Opaque},    // the maker's banner
        {"tick.bmp", {10, 111, 18, 18}, Opaque},
        {"cross.bmp", {10, 59, 18, 18}, Opaque},
        {"penguin.png", {139, 46, 32, 32}, White},
        {"redbird.png", {139, 91, 32, 32}, White},
        {"butterfly.png", {139, 136, 32, 32}, White},
        {"snail.png", {139, 180, 32, 32}, White},
        {"fish.png", {139, 225, 32, 32}, White},
        {"rabbit.png", {139, 270, 32, 32}, White},
        {"move_handle.png", {405, 4, 32, 32}, Tile},
        {"exit_door.png", {17, 272, 32, 32}, Tile},
        {"logo_mark.png", {308, 5, 32, 32}, Tile},
        {"mug.png", {62 + 17, 248 + 6, 32, 32}, Face},  // on the Pause button
        {"block.png", {12 + 42, 169 + 6, 32, 32}, Face}, // on the Start button
    };
    for (const Case &c : cases) {
        checkContext = std::string("picturesAreTheArtOfTheDensity, ") + c.file;
        NullGame w(true, k);
        // The focus rectangle of the Start button would show through the clear pixels of its
        // icon: the window is no longer the active one.
        w.port.PostActive(w->WindowId(), false);
        // The null port's box font inks a caption from the top of its line, which on the
        // buttons reaches into the clear bottom rows of the icon above it.
        if (c.beneath == Face)
            for (TColor95Button *b : {w->BtnPause, w->btnStart})
                b->SetCaption("");
        w.settle();
        expectFile(w->Surface(), c.at, c.file, c.beneath);
    }
}

// Across the tiles' edges, in two places the controls leave free: the dense tile repeats from
// the window's corner, so the tiles meet without a seam.
void tilesMeetWithoutSeam()
{
    NullGame w(true, k);
    w.settle();
    for (const Area &at : {Area{440, 40, 5, 261}, Area{3, 155, 129, 13}}) {
        const Area area = deviceArea(at, k);
        const Pixels shown = copyOf(w->Surface(), area);
        expectTrue(shown == tiled(area, k), "the dense tile at " + std::to_string(at.x) + ", " + std::to_string(at.y));
        expectTrue(pixelsOtherThanEnlarged(shown, tiled(at, 1), filled(area.w, area.h, clBlack), k) * 4 > area.w * area.h,
                   "not the 1x tile enlarged");
    }
}

void boardAndStripHoldTheDenseCells()
{
    DialogRecorder dialogs;
    NullGame w(true, k);
    w.click(w->btnStart, mbLeft, 30, 30);
    w->Timer1->SetEnabled(false); // no tick while the rows go in
    w.setAnswer({1, 2, 3, 4});
    w.enterRow({1, 2, 4, 3}); // two ticks, two question marks
    const core::TPixelSurface &board = w->Paintbox1->Picture().Surface();
    expectEqual(board.Ratio(), k, "the board's ratio");
    expectTrue(board.DeviceWidth() == 258 * k && board.DeviceHeight() == 255 * k, "the board's device pixels");
    const Pixels strip = allOf(artFile("collection.bmp", k)), strip1 = allOf(artFile("collection.bmp", 1));
    auto cell = [](const Pixels &s, int animal, int d) {
        Pixels c{16 * d, 16 * d, {}};
        for (int y = 0; y < 16 * d; ++y)
            for (int x = 0; x < 16 * d; ++x)
                c.px.push_back(s.at(16 * d * (animal - 1) + x, y));
        return c;
    };
    w.settle();
    const int row[] = {1, 2, 4, 3};
    const int cellX[] = {5, 29, 53, 77};
    for (int e = 0; e < 4; ++e)
        expectArt(w->Surface(), {180 + cellX[e], 46 + 2, 16, 16}, cell(strip, row[e], k), cell(strip1, row[e], 1), Opaque,
                  "entry " + std::to_string(e + 1));
    const char *const marks[] = {"tick.bmp", "tick.bmp", "cross.bmp", "cross.bmp"};
    for (int m = 0; m < 4; ++m)
        expectFile(w->Surface(), {180 + 133 + 32 * m, 46 + 2, 18, 18}, marks[m], Opaque);

    // The winning row: the answer goes onto the strip, cell by cell, where the window shows
    // it until the next paint of its area, and the strip keeps it meanwhile.
    w.enterRow({1, 2, 3, 4});
    expectTrue(w->AnswerShown, "the answer shown");
    expectTrue(w->PaintBox2->HoldsDrawing(), "the strip holds its drawing");
    w.settle();
    const core::TPixelSurface &kept = *w->PaintBox2->Canvas().Surface();
    expectTrue(kept.DeviceWidth() == 112 * k && kept.DeviceHeight() == 24 * k, "the strip's device pixels");
    for (int i = 0; i < 4; ++i) {
        const Area inStrip{4 + 20 * i, 2, 16, 16};
        const Pixels art = cell(strip, i + 1, k), art1 = cell(strip1, i + 1, 1);
        expectArt(kept, inStrip, art, art1, Opaque, "kept answer cell " + std::to_string(i + 1));
        expectArt(w->Surface(), {w->PaintBox2->Left() + inStrip.x, w->PaintBox2->Top() + inStrip.y, 16, 16}, art, art1, Opaque,
                  "shown answer cell " + std::to_string(i + 1));
    }
}

void logoFramesAreTheArtOfTheDensity()
{
    DialogRecorder dialogs;
    NullGame w(true, k);
    w.click(w->btnStart, mbLeft, 30, 30);
    w->Timer1->SetEnabled(false); // the ticks come from here
    const Pixels logo = allOf(artFile("logo.bmp", k)), logo1 = allOf(artFile("logo.bmp", 1));
    auto frameOf = [](const Pixels &s, int frame, int d) {
        Pixels f{32 * d, 32 * d, {}};
        for (int y = 0; y < 32 * d; ++y)
            for (int x = 0; x < 32 * d; ++x)
                f.px.push_back(s.at(32 * d * frame + x, y));
        return f;
    };
    for (int frame = 0; frame < 3; ++frame) {
        w->Timer1Timer(w->Timer1);
        w.settle();
        expectEqual(w->LogoFrame, frame + 1, "LogoFrame");
        expectArt(w->Surface(), {308, 5, 32, 32}, frameOf(logo, frame, k), frameOf(logo1, frame, 1), Opaque,
                  "logo frame " + std::to_string(frame + 1));
    }
}

void aboutAndSplashPictures()
{
    NullGame w(true, k);
    TAboutBox about(w->Quennick->Picture(), w.get());
    about.Show();
    w.settle();
    const core::TPixelSurface &shot = about.Surface();
    expectTrue(shot.DeviceWidth() == 291 * k && shot.DeviceHeight() == 238 * k, "the About window's device pixels");
    expectFile(shot, {15, 11, 123, 39}, "quennick.bmp", Opaque);
    // The icon lies on the window's face colour, which shows in its corner.
    const Area iconArea = deviceArea({16, 159, 32, 32}, k);
    const Pixels face = Pixels{iconArea.w, iconArea.h, std::vector<uint32_t>(size_t(iconArea.w * iconArea.h), shot.At(2, 2))};
    const std::string diff = differenceFromPicture(copyOf(shot, iconArea), allOf(artFile("about_icon.png", k)), face);
    expectTrue(diff.empty(), "about_icon.png: " + diff);
    expectTrue(pixelsOtherThanEnlarged(copyOf(shot, iconArea), allOf(artFile("about_icon.png", 1)), face, k) * 10 >
                   iconArea.w * iconArea.h,
               "about_icon.png: not the 1x art enlarged");
    about.Hide();

    TFormSplash splash;
    splash.Timer1->SetEnabled(false);
    splash.Show();
    w.settle();
    // Inside the splash's 2-pixel border, above its labels.
    const Area inner{2, 2, 239, 111};
    expectArt(splash.Surface(), inner, copyOf(artFile("splash_banner.bmp", k), deviceArea(inner, k)),
              copyOf(artFile("splash_banner.bmp", 1), inner), Opaque, "splash_banner.bmp");
}

// A picture without dense art beside it is loaded at 1x and keeps its 1x size.
void pictureWithoutDenseArtStaysOneX()
{
    NullPortScope scope(k);
    const TPicture icon = AssetPicture("window_icon_32.png");
    expectTrue(icon.Width() == 32 && icon.Height() == 32, "the window icon's size");
    expectTrue(icon.Surface().DeviceWidth() == 32 && icon.Surface().DeviceHeight() == 32, "its 1x pixels");
    const TPicture tick = AssetPicture("tick.bmp");
    expectTrue(tick.Width() == 18 && tick.Height() == 18, "the tick's size");
    expectTrue(tick.Surface().DeviceWidth() == 18 * k && tick.Surface().DeviceHeight() == 18 * k, "its dense pixels");
}

// A paint handed over band after band of rows, keeping no copy of the window, shows what the
// window's kept pixels show after the same play and the same paint: text, pictures, frames and
// the strip's drawing, whatever the part and however few rows a band holds.
void bandsShowTheKeptPixels()
{
    auto play = [](NullGame &w) {
        w.click(w->btnStart, mbLeft, 30, 30);
        w->Timer1->SetEnabled(false);
        w.setAnswer({1, 2, 3, 4});
        w.enterRow({1, 2, 4, 3});
        w.enterRow({1, 2, 3, 4}); // the answer drawn on the strip, shown until its area is painted
        w.settle();
    };
    const TRect strip = [&] {
        NullGame w(true, k);
        return w->PaintBox2->BoundsRect();
    }();
    const TRect parts[] = {Rect(0, 0, 447, 315), Rect(7, 13, 301, 200),
                           Rect(strip.Left + 3, strip.Top - 5, strip.Right + 40, strip.Bottom - 9),
                           Rect(400, 290, 460, 330)};
    const int bandSizes[] = {1, 4096, 64 * 1024, 1 << 30};
    for (const TRect &asked : parts) {
        const TRect part = Rect(asked.Left, asked.Top, std::min(asked.Right, 447), std::min(asked.Bottom, 315));
        const Area area = deviceArea({part.Left, part.Top, part.Width(), part.Height()}, k);
        Pixels kept;
        {
            DialogRecorder dialogs;
            NullGame w(true, k);
            play(w);
            w->PortPaint(asked);
            kept = copyOf(w->Surface(), area);
        }
        for (int bandPixels : bandSizes) {
            DialogRecorder dialogs;
            NullGame w(true, k);
            play(w);
            Pixels shown = filled(area.w, area.h, RGBColor(1, 2, 3)); // no paint shows this
            int bands = 0;
            w->PortPaintBands(asked, bandPixels, [&](const core::TPixelSurface &band, const TRect &in) {
                ++bands;
                expectTrue(band.Ratio() == k && band.DeviceWidth() == area.w &&
                               band.DeviceHeight() * band.DeviceWidth() <= std::max(bandPixels, area.w * k),
                           "a band of the part's width, within its size");
                for (int y = 0; y < in.Height() * k; ++y)
                    for (int x = 0; x < area.w; ++x)
                        shown.px[size_t((in.Top - part.Top) * k + y) * size_t(area.w) + size_t(x)] = band.At(x, y);
            });
            const std::string what = "part " + std::to_string(part.Left) + "," + std::to_string(part.Top) + " in bands of " +
                                     std::to_string(bandPixels) + " pixels";
            expectTrue(shown == kept, what + ": the kept pixels");
            expectTrue(bandPixels < area.w * area.h ? bands > 1 : bands == 1, what + ": the bands");
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // By itself at two device pixels a pixel; the test list runs it at three as well.
    if (argc > 1)
        k = std::atoi(argv[1]);
    runTest("theScreenIsDense", theScreenIsDense); // the first port of the run fixes the density
    runTest("windowKeepsItsLayoutInDevicePixels", windowKeepsItsLayoutInDevicePixels);
    runTest("ownSurfaceIsTheOneXSurfaceInBlocks", ownSurfaceIsTheOneXSurfaceInBlocks);
    runTest("windowShowsRimFramesAndWellsInBlocks", windowShowsRimFramesAndWellsInBlocks);
    runTest("picturesAreTheArtOfTheDensity", picturesAreTheArtOfTheDensity);
    runTest("tilesMeetWithoutSeam", tilesMeetWithoutSeam);
    runTest("boardAndStripHoldTheDenseCells", boardAndStripHoldTheDenseCells);
    runTest("logoFramesAreTheArtOfTheDensity", logoFramesAreTheArtOfTheDensity);
    runTest("aboutAndSplashPictures", aboutAndSplashPictures);
    runTest("pictureWithoutDenseArtStaysOneX", pictureWithoutDenseArtStaysOneX);
    runTest("bandsShowTheKeptPixels", bandsShowTheKeptPixels);
    return checksResult();
}
