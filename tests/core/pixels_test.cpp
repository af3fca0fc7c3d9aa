// The toolkit-free pixels on their own: the canvas's tricky cases against pixels worked out by
// hand, its text through a renderer, and picture decoding of hand-made files. Plain C++: this
// program links no toolkit.
#include "tests/support/PlainCheck.h"
#include "platform/core/Blend.h"
#include "platform/core/Canvas.h"
#include "platform/core/Decode.h"
#include "platform/null/NullPort.h"
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace core;

namespace {

constexpr TColor R = RGBColor(255, 0, 0), B = RGBColor(0, 0, 255), W = clWhite, K = clBlack;

// Every 1x pixel of the surface against a table of rows, one letter a pixel: each of the
// ratio x ratio device pixels of it must hold the colour.
void expectPixels(const TPixelSurface &s, const std::vector<std::string> &rows, const std::string &what)
{
    const int k = s.Ratio();
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[size_t(y)].size()); ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            const TColor want = c == 'R' ? R : c == 'B' ? B : c == 'K' ? K : W;
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx)
                    expectEqual(ColorOf(s.At(x * k + dx, y * k + dy)), want,
                                what + " at " + std::to_string(x) + "," + std::to_string(y) + " ratio " + std::to_string(k));
        }
}

void frame3D()
{
    for (int ratio : {1, 2, 3}) {
        TPixelSurface s(6, 5, ratio);
        TPixelCanvas c(&s);
        TRect r = Rect(0, 0, 6, 5);
        c.Frame3D(r, R, B, 1);
        // The top-right corner is the bottom-right colour's, the bottom-left one too.
        expectPixels(s, {"RRRRRB", "RWWWWB", "RWWWWB", "RWWWWB", "BBBBBB"}, "Frame3D one ring");
        expectEqual(r, Rect(1, 1, 5, 4), "Frame3D hands back the rectangle inside the ring");
    }
    TPixelSurface s(5, 5, 1);
    TPixelCanvas c(&s);
    TRect r = Rect(0, 0, 5, 5);
    c.Frame3D(r, R, B, 2);
    expectPixels(s, {"RRRRB", "RRRBB", "RRWBB", "RBBBB", "BBBBB"}, "Frame3D two rings");
    expectEqual(r, Rect(2, 2, 3, 3), "Frame3D two rings' inside");
    TRect same = Rect(1, 1, 4, 4);
    c.Frame3D(same, R, B, 0);
    expectEqual(same, Rect(1, 1, 4, 4), "Frame3D of no width keeps the rectangle");
}

void lines()
{
    for (int ratio : {1, 2}) {
        TPixelSurface s(5, 4, ratio);
        TPixelCanvas c(&s);
        c.MoveTo(0, 0);
        c.LineTo(4, 0);
        c.MoveTo(0, 1);
        c.LineTo(3, 3);
        expectPixels(s, {"KKKKW", "KWWWW", "WKKWW", "WWWWW"}, "LineTo leaves out the end point");
        expectEqual(c.PenPos, TPoint{3, 3}, "LineTo moves the pen to the end point");
    }
}

void focusRect()
{
    for (int ratio : {1, 3}) {
        TPixelSurface s(6, 5, ratio);
        TPixelCanvas c(&s);
        c.Brush.Color = R;
        c.FillRect(Rect(0, 0, 1, 5));
        c.DrawFocusRect(Rect(0, 0, 5, 4));
        // Every other pixel from the top-left corner, inverted: red becomes cyan.
        const TColor cyan = RGBColor(0, 255, 255);
        const std::vector<std::string> dots = {"X.X.X", ".....", "X...X", ".X.X."};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                const bool dot = dots[size_t(y)][size_t(x)] == 'X';
                const TColor before = x == 0 ? R : W;
                const TColor want = dot ? (before == R ? cyan : K) : before;
                expectEqual(c.Pixel(x, y), want, "DrawFocusRect dot at " + std::to_string(x) + "," + std::to_string(y));
            }
        c.DrawFocusRect(Rect(0, 0, 5, 4));
        expectPixels(s, {"RWWWWW", "RWWWWW", "RWWWWW", "RWWWWW", "RWWWWW"}, "DrawFocusRect twice restores");
    }
}

void rectangleAndCopies()
{
    TPixelSurface s(6, 6, 2);
    TPixelCanvas c(&s);
    c.Pen.Color = R;
    c.Pen.Width = 2;
    c.Brush.Style = bsClear;
    c.Rectangle(0, 0, 6, 5);
    expectPixels(s, {"RRRRRR", "RRRRRR", "RRWWRR", "RRRRRR", "RRRRRR", "WWWWWW"}, "Rectangle of a 2 pixel pen, clear brush");
    TPixelSurface d(4, 2, 2);
    TPixelCanvas dc(&d);
    BitBlt(dc, 1, 0, 3, 2, c, 1, 1);
    expectPixels(d, {"WRRR", "WRWW"}, "BitBlt copies the block");
    c.SetPixel(-1, 0, B); // outside: nothing
    c.SetPixel(5, 5, B);
    expectEqual(c.Pixel(5, 5), B, "SetPixel and Pixel");
    expectEqual(c.Pixel(6, 0), K, "Pixel outside is black");
    expectEqual(ColorToRGB(0x8000000F), RGBColor(192, 192, 192), "the button face without a palette");
}

void pictures()
{
    // An icon of two pixels, opaque red and half-transparent blue, over white.
    TPixelSurface icon = TPixelSurface::FromDevice(2, 1, 1, true, {0xFFFF0000, Premultiply(0x800000FF)});
    TPixelSurface s(3, 1, 1);
    TPixelCanvas c(&s);
    c.StretchDraw(Rect(1, 0, 3, 1), icon); // an icon is not stretched
    expectEqual(s.At(0, 0), 0xFFFFFFFFu, "left of the icon untouched");
    expectEqual(s.At(1, 0), 0xFFFF0000u, "the icon's opaque pixel");
    expectEqual(s.At(2, 0), 0xFF7F7FFFu, "half blue over white");
    // An opaque 2 x 1 bitmap stretched to 4 x 2: each pixel doubled.
    TPixelSurface bmp = TPixelSurface::FromDevice(2, 1, 1, false, {0xFFFF0000, 0xFF0000FF});
    TPixelSurface t(4, 2, 1);
    TPixelCanvas tc(&t);
    tc.StretchDraw(Rect(0, 0, 4, 2), bmp);
    expectPixels(t, {"RRBB", "RRBB"}, "StretchDraw doubles");
}

// A font of fixed advance that records what it draws.
struct Recorder : TTextRenderer {
    std::vector<std::string> texts;
    std::vector<TPoint> at;
    std::vector<TRect> clips;
    TTextMetrics MeasureText(const TTypeface &, std::string_view s) override { return {int(s.size()) * 3, 5, 4, 3}; }
    void DrawText(TPixelSurface &, int x, int y, const TTypeface &, TColor, std::string_view s, const TRect &clip) override
    {
        texts.emplace_back(s);
        at.push_back({x, y});
        clips.push_back(clip);
    }
};

// A canvas cut at a rectangle, as a window's paint of one part is: nothing changes outside it,
// inside it every operation leaves what it leaves uncut.
void clip()
{
    for (int ratio : {1, 2}) {
        TPixelSurface s(6, 4, ratio);
        TPixelCanvas c(&s);
        c.SetClip(Rect(1, 1, 4, 3));
        c.Brush.Color = R;
        c.FillRect(Rect(0, 0, 6, 4));
        expectPixels(s, {"WWWWWW", "WRRRWW", "WRRRWW", "WWWWWW"}, "FillRect cut");
        const TPixelSurface blue(3, 2, ratio, false, PixelOf(B));
        c.Draw(2, 0, blue);
        expectPixels(s, {"WWWWWW", "WRBBWW", "WRRRWW", "WWWWWW"}, "Draw cut");
        c.StretchDraw(Rect(0, 2, 6, 4), blue);
        expectPixels(s, {"WWWWWW", "WRBBWW", "WBBBWW", "WWWWWW"}, "StretchDraw cut");
        c.Pen.Color = K;
        c.Brush.Style = bsClear;
        c.Rectangle(0, 0, 6, 4); // its outline lies outside the clip
        c.SetPixel(0, 0, K);
        c.SetPixel(3, 1, K);
        c.MoveTo(0, 3);
        c.LineTo(6, 3);
        expectPixels(s, {"WWWWWW", "WRBKWW", "WBBBWW", "WWWWWW"}, "outlines, pixels and lines cut");
        TPixelSurface w(6, 4, ratio);
        TPixelCanvas wc(&w);
        wc.SetClip(Rect(1, 1, 4, 3));
        wc.DrawFocusRect(Rect(1, 1, 5, 3)); // dots at 1,1 3,1 2,2 and 4,2, the last one outside
        expectPixels(w, {"WWWWWW", "WKWKWW", "WWKWWW", "WWWWWW"}, "DrawFocusRect cut");
        TPixelSurface big(6, 4, ratio);
        TPixelCanvas bc(&big);
        bc.SetClip(Rect(-5, -5, 50, 50));
        bc.Brush.Color = B;
        bc.FillRect(Rect(-1, -1, 9, 9));
        expectPixels(big, {"BBBBBB", "BBBBBB", "BBBBBB", "BBBBBB"}, "a clip beyond the surface cuts at its edges");
    }
    Recorder rec;
    TPixelSurface s(20, 20, 1);
    TPixelCanvas c(&s, &rec);
    c.SetClip(Rect(1, 1, 4, 3));
    c.Brush.Style = bsClear;
    c.TextOut(0, 0, "ab");
    c.TextRect(Rect(2, 0, 12, 20), "ab", tfLeft);
    expectEqual(rec.clips, std::vector<TRect>{Rect(1, 1, 4, 3), Rect(2, 1, 4, 3)}, "text is cut at the clip too");
}

void text()
{
    Recorder rec;
    TPixelSurface s(20, 20, 1);
    TPixelCanvas c(&s, &rec);
    c.Brush.Color = B;
    c.TextOut(2, 1, "ab");
    expectEqual(c.PenPos, TPoint{8, 1}, "TextOut moves the pen past the text");
    expectEqual(c.Pixel(7, 5), B, "TextOut fills its box with the brush");
    expectEqual(c.Pixel(8, 5), W, "and not beyond it");
    rec.texts.clear();
    rec.at.clear();
    // 12 pixels hold four characters: "one two" breaks after "one", "three" stands alone.
    c.TextRect(Rect(0, 0, 12, 22), "one two three\n\nab\ncut", tfWordBreak | tfRight);
    expectEqual(rec.texts, std::vector<std::string>{"one", "two", "three", "", "ab"}, "TextRect breaks at spaces, a long word alone");
    expectEqual(rec.at[0], TPoint{3, 0}, "right aligned");
    expectEqual(rec.at.back(), TPoint{6, 20}, "a line every text height, the one below the box left out");
}

// Every kind of drawing, cut at a clip, in the drawing's own coordinates.
void drawEverything(TPixelCanvas &c, const TPixelSurface &picture, const TPixelCanvas &source)
{
    c.SetClip(Rect(1, 2, 23, 17));
    c.Brush.Style = bsSolid;
    c.Brush.Color = R;
    c.FillRect(Rect(0, 0, 24, 18));
    c.Pen.Color = B;
    c.Pen.Width = 2;
    c.Brush.Color = W;
    c.Rectangle(2, 3, 12, 9);
    TRect r = Rect(13, 1, 22, 8);
    c.Frame3D(r, B, K, 2);
    c.Draw(3, 10, picture);
    c.StretchDraw(Rect(14, 9, 23, 16), picture);
    c.CopyRect(Rect(6, 12, 10, 16), source, Rect(1, 1, 5, 5));
    c.Pen.Width = 1;
    c.MoveTo(0, 17);
    c.LineTo(23, 4);
    c.DrawFocusRect(Rect(4, 4, 20, 14));
    c.SetPixel(5, 5, K);
    c.Font.PixelSize = 3;
    c.FontColor = B;
    c.TextOut(1, 12, "ab c");
    c.Brush.Style = bsClear;
    c.TextRect(Rect(8, 6, 20, 16), "one two\tthree four", tfWordBreak | tfCenter | tfExpandTabs);
    c.TextRect(Rect(2, 13, 12, 18), "xy z\nw", tfRight);
}

// A canvas on a band of the drawing (its origin the band's top-left) leaves in the band what the
// whole drawing leaves there, and reads it back so.
void origin()
{
    TNullPort text;
    for (int ratio : {1, 2, 3}) {
        TPixelSurface picture(5, 4, ratio);
        TPixelCanvas pc(&picture);
        pc.Brush.Color = B;
        pc.FillRect(Rect(1, 0, 3, 3));
        pc.SetPixel(4, 3, K);
        TPixelSurface whole(24, 18, ratio);
        TPixelCanvas wc(&whole, &text);
        drawEverything(wc, picture, pc);
        for (int rows : {1, 5, 18})
            for (int left : {0, 3})
                for (int top = 0; top < 18; top += rows) {
                    const int h = std::min(rows, 18 - top);
                    TPixelSurface band(24 - left, h, ratio, false, 0xFF010203);
                    TPixelCanvas bc(&band, &text);
                    bc.SetOrigin(left, top);
                    drawEverything(bc, picture, pc);
                    const std::string what = "band at " + std::to_string(left) + "," + std::to_string(top) + " of " +
                                             std::to_string(h) + " rows, ratio " + std::to_string(ratio);
                    int differ = 0; // within the clip: outside it the band keeps what it held
                    for (int y = std::max(top, 2) * ratio; y < std::min(top + h, 17) * ratio; ++y)
                        for (int x = std::max(left, 1) * ratio; x < 23 * ratio; ++x)
                            differ += band.At(x - left * ratio, y - top * ratio) != whole.At(x, y);
                    expectEqual(differ, 0, what + ": pixels unlike the whole drawing's");
                    if (top + h - 1 >= 2 && top + h - 1 < 17)
                        expectEqual(bc.Pixel(left + 5, top + h - 1), wc.Pixel(left + 5, top + h - 1), what + ": read back");
                    expectEqual(bc.Pixel(left + 5, top + h), K, what + ": black below the band");
                }
    }
}

// A hand-made 24-bit BMP of 2 x 2, stored bottom row first: the decoder must turn it over.
void decodeBmp()
{
    std::vector<uint8_t> f = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,
                              0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // bottom row: blue, white; top row: red, black (BGR, rows padded to 4 bytes)
    for (uint8_t b : {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0})
        f.push_back(b);
    const auto s = DecodePicture(f.data(), f.size(), 2);
    expectEqual(bool(s), true, "BMP decoded");
    if (!s)
        return;
    expectEqual(std::vector<uint32_t>(s->Pixels()), std::vector<uint32_t>{0xFFFF0000, 0xFF000000, 0xFF0000FF, 0xFFFFFFFF},
                "BMP rows top first, opaque");
    expectEqual(s->HasAlpha(), false, "a BMP is opaque");
    expectEqual(s->Width(), 1, "a 2x picture of 2 device pixels is 1 pixel wide");
    const uint8_t junk[] = {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8};
    expectEqual(bool(DecodePicture(junk, sizeof junk)), false, "a broken file is no picture");
    expectEqual(DensityOfName("x/tick@3x.bmp"), 3, "density from the name");
    expectEqual(DensityOfName("tick.bmp"), 1, "no density in the name");
}

} // namespace

int main()
{
    frame3D();
    lines();
    focusRect();
    rectangleAndCopies();
    pictures();
    clip();
    text();
    origin();
    decodeBmp();
    return checksResult();
}
