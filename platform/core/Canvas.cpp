/*
 * Draws in software into a pixel surface: fills, outlines, lines, picture copies and text. Callers
 * give canvas coordinates, which are shifted by the origin (m_ox, m_oy) and then multiplied by the
 * surface's ratio to reach device pixels. Shapes end in fill and pictures in blit; both cut at the
 * clip and the surface's edges, so a rectangle may hang over them. Text is measured and drawn by
 * the renderer, and drawing calls report through changed once their pixels are in place.
 */
#include "platform/core/Canvas.h"
#include "platform/core/Blend.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace core {

namespace {

// Built on first use, so a resolver can be set even while other files' statics are still being
// initialised.
std::function<TColor(int)> &resolver()
{
    static std::function<TColor(int)> r;
    return r;
}

} // namespace

// The classic Windows colours, for a core that runs without a port's palette.
TColor ClassicSystemColor(int index)
{
    switch (index) {
    case 5: return clWhite;                  // window
    case 8: return clBlack;                  // window text
    case 15: return RGBColor(192, 192, 192); // button face
    case 16: return RGBColor(128, 128, 128); // button shadow
    case 18: return clBlack;                 // button text
    case 20: return clWhite;                 // button highlight
    default: return RGBColor(192, 192, 192);
    }
}

namespace {

uint32_t pixelOf(TColor c) { return PixelOf(ColorToRGB(c)); }

// Copies device rectangle `from` of `src` onto device rectangle `to` of `dst`, nearest-neighbour
// when they differ in size, each device pixel taking the source pixel under its centre; cut at
// both surfaces' edges and at `clip` (device pixels of `dst`). With `blend` the source is drawn
// over (premultiplied alpha).
void blit(TPixelSurface &dst, const TRect &to, const TPixelSurface &src, const TRect &from, bool blend, const TRect &clip)
{
    // Turning away empty rectangles here also keeps the sampler below from dividing by a zero
    // width or height.
    if (to.Width() <= 0 || to.Height() <= 0 || from.Width() <= 0 || from.Height() <= 0 || dst.Empty() || src.Empty())
        return;
    const int x0 = std::max({to.Left, clip.Left, 0}), x1 = std::min({to.Right, clip.Right, dst.DeviceWidth()});
    const int y0 = std::max({to.Top, clip.Top, 0}), y1 = std::min({to.Bottom, clip.Bottom, dst.DeviceHeight()});
    if (x0 >= x1 || y0 >= y1)
        return;
    if (to.Width() == from.Width() && to.Height() == from.Height()) {
        // Unscaled, the common case (every control and tile of a paint): row by row.
        const int dx = from.Left - to.Left, dy = from.Top - to.Top;
        // Leaves out columns whose source pixel x + dx lies outside src: with from.Left 0 and
        // to.Left 10, dx is -10, so x runs from 10 at the earliest to the source width + 10 at the
        // latest.
        const int xa = std::max(x0, -dx), xb = std::min(x1, src.DeviceWidth() - dx);
        for (int y = y0; y < y1 && xa < xb; ++y) {
            const int sy = y + dy;
            if (sy < 0 || sy >= src.DeviceHeight())
                continue;
            const uint32_t *in = src.Row(sy) + dx;
            uint32_t *out = dst.Row(y);
            // Unblended pixels keep their alpha byte where dst has alpha; elsewhere it is forced
            // to FF, so that an opaque surface stays opaque.
            if (blend)
                for (int x = xa; x < xb; ++x)
                    out[x] = BlendOver(in[x], out[x]);
            else if (dst.HasAlpha())
                std::copy(in + xa, in + xb, out + xa);
            else
                for (int x = xa; x < xb; ++x)
                    out[x] = in[x] | 0xFF000000u;
        }
        return;
    }
    // In 16.16 fixed point: a step of whole source pixels a device pixel, truncated, from the
    // centre of the first device pixel, where a centre on a boundary takes the pixel before it.
    // Qt's raster engine samples so; kept, so that scaled pictures look as they did.
    auto sampler = [](int first, int toStart, int fromStart, int tSize, int fSize) {
        const double scale = double(fSize) / double(tSize);
        const int64_t step = int64_t(65536 * scale);
        // Four source pixels onto two give scale 2, step 131072 and base 65536 - 1 = 65535, so
        // pixels 0 and 2 are taken. Without the - 1 the centres, which lie on boundaries here,
        // would take 1 and 3.
        const int64_t base = int64_t(fromStart) * 65536 + int64_t(std::ceil((first - toStart + 0.5) * scale * 65536)) - 1;
        return std::pair{base, step};
    };
    const auto [bx, stepX] = sampler(x0, to.Left, from.Left, to.Width(), from.Width());
    const auto [by, stepY] = sampler(y0, to.Top, from.Top, to.Height(), from.Height());
    // The source columns are the same for each row, so they are worked out once.
    std::vector<int> cols(size_t(x1 - x0));
    for (int x = x0; x < x1; ++x)
        cols[size_t(x - x0)] = int((bx + int64_t(x - x0) * stepX) >> 16);
    for (int y = y0; y < y1; ++y) {
        const int sy = int((by + int64_t(y - y0) * stepY) >> 16);
        // The source rectangle may reach past its surface; rows and columns out there leave dst as
        // it was.
        if (sy < 0 || sy >= src.DeviceHeight())
            continue;
        const uint32_t *in = src.Row(sy);
        uint32_t *out = dst.Row(y);
        for (int x = x0; x < x1; ++x) {
            const int sx = cols[size_t(x - x0)];
            if (sx < 0 || sx >= src.DeviceWidth())
                continue;
            out[x] = blend ? BlendOver(in[sx], out[x]) : (in[sx] | (dst.HasAlpha() ? 0u : 0xFF000000u));
        }
    }
}

TRect scaled(const TRect &r, int ratio)
{
    return TRect{r.Left * ratio, r.Top * ratio, r.Right * ratio, r.Bottom * ratio};
}

} // namespace

void SetSystemColorResolver(std::function<TColor(int)> r) { resolver() = std::move(r); }

TColor ColorToRGB(TColor color)
{
    if (!(color & clSystemColor))
        return color;
    const int index = int(color & 0xFF);
    // An unset or empty resolver falls back to the classic table. The mask leaves the 24 colour
    // bits, whatever else the resolver returns.
    return (resolver() ? resolver()(index) : ClassicSystemColor(index)) & 0xFFFFFF;
}

TPixelCanvas::TPixelCanvas(TPixelSurface *surface, TTextRenderer *text) : m_surface(surface), m_text(text) {}

void TPixelCanvas::changed()
{
    if (OnChange)
        OnChange();
}

// A rectangle that misses the clip comes out with a width or height of zero or less, which fill
// takes as nothing to do.
TRect TPixelCanvas::cut(const TRect &r) const
{
    return TRect{std::max(r.Left, m_clip.Left), std::max(r.Top, m_clip.Top), std::min(r.Right, m_clip.Right),
                 std::min(r.Bottom, m_clip.Bottom)};
}

// Reads m_surface without a test, so callers check it first. On a surface 100 wide with ratio 2, a
// clip from -5 to 300 becomes 0 to 200.
TRect TPixelCanvas::deviceClip() const
{
    const int k = m_surface->Ratio();
    const TRect c = local(m_clip);
    return TRect{std::max(c.Left, 0) * k, std::max(c.Top, 0) * k, std::min(c.Right, m_surface->Width()) * k,
                 std::min(c.Bottom, m_surface->Height()) * k};
}

TRect TPixelCanvas::surfaceBounds() const
{
    return Bounds(m_ox, m_oy, m_surface ? m_surface->Width() : 0, m_surface ? m_surface->Height() : 0);
}

void TPixelCanvas::fill(const TRect &whole, uint32_t pixel)
{
    // m_clip is in canvas coordinates, so the cut has to come before the shift to the surface's
    // own.
    const TRect r = local(cut(whole));
    if (!m_surface || r.Width() <= 0 || r.Height() <= 0)
        return;
    const int k = m_surface->Ratio();
    const int x0 = std::max(r.Left * k, 0), x1 = std::min(r.Right * k, m_surface->DeviceWidth());
    const int y0 = std::max(r.Top * k, 0), y1 = std::min(r.Bottom * k, m_surface->DeviceHeight());
    // Right of the surface x0 exceeds x1: a rectangle from 120 to 130 on a surface 100 wide has x0
    // = 120 and x1 = 100. The max turns that into an empty range instead of a reversed one.
    for (int y = y0; y < y1; ++y)
        std::fill(m_surface->Row(y) + x0, m_surface->Row(y) + std::max(x0, x1), pixel);
}

void TPixelCanvas::FillRect(const TRect &r)
{
    fill(r, pixelOf(Brush.Color));
    changed();
}

// Right and bottom are exclusive. Rectangle(0, 0, 10, 8) with a pen of 2 fills columns 2 to 7 and
// rows 2 to 5, then draws rings at columns 0 and 9 and at columns 1 and 8.
void TPixelCanvas::Rectangle(int l, int t, int r, int b)
{
    const int w = std::max(Pen.Width, 0);
    if (Brush.Style == bsSolid)
        fill(Rect(l + w, t + w, r - w, b - w), pixelOf(Brush.Color));
    const uint32_t pc = pixelOf(Pen.Color);
    for (int i = 0; i < w; ++i) {
        const int L = l + i, T = t + i, R = r - 1 - i, B = b - 1 - i;
        // A pen too wide for the box ends here: with height 4 and width 3, the third ring would
        // have its top at row 2 and its bottom at row 1.
        if (R < L || B < T)
            break;
        fill(Rect(L, T, R + 1, T + 1), pc);
        fill(Rect(L, B, R + 1, B + 1), pc);
        fill(Rect(L, T, L + 1, B + 1), pc);
        fill(Rect(R, T, R + 1, B + 1), pc);
    }
    changed();
}

void TPixelCanvas::Frame3D(TRect &rect, TColor topLeft, TColor bottomRight, int width)
{
    const uint32_t tl = pixelOf(topLeft), br = pixelOf(bottomRight);
    int L = rect.Left, T = rect.Top, R = rect.Right - 1, B = rect.Bottom - 1;
    for (int n = 0; n < width; ++n) {
        // The order settles the corners: the bottom-left pixel is first drawn in topLeft and then
        // covered by the bottom row.
        fill(Rect(L, T, L + 1, B + 1), tl); // left column
        fill(Rect(L, T, R, T + 1), tl);     // top row, short of the top-right corner
        fill(Rect(R, T, R + 1, B + 1), br); // right column
        fill(Rect(L, B, R + 1, B + 1), br); // bottom row
        ++L; ++T; --R; --B;
    }
    // Handed back as the area inside the frame, so that frames can be nested: 0 to 100 with width
    // 2 returns as 2 to 98.
    if (width > 0)
        rect = TRect{L, T, R + 1, B + 1};
    changed();
}

void TPixelCanvas::CopyRect(const TRect &dest, const TPixelCanvas &source, const TRect &src)
{
    // Each side is scaled by its own surface's ratio, so 10 by 10 from a surface of ratio 1 covers
    // 20 by 20 device pixels on one of ratio 2. The copy replaces pixels and never blends.
    if (m_surface && source.m_surface)
        blit(*m_surface, scaled(local(dest), m_surface->Ratio()), *source.m_surface,
             scaled(source.local(src), source.m_surface->Ratio()), false, deviceClip());
    changed();
}

void BitBlt(TPixelCanvas &dest, int x, int y, int w, int h, const TPixelCanvas &src, int sx, int sy)
{
    dest.CopyRect(Bounds(x, y, w, h), src, Bounds(sx, sy, w, h));
}

void TPixelCanvas::Draw(int x, int y, const TPixelSurface &picture)
{
    if (m_surface && !picture.Empty()) {
        const TRect to = scaled(local(Bounds(x, y, picture.Width(), picture.Height())), m_surface->Ratio());
        blit(*m_surface, to, picture, Bounds(0, 0, picture.DeviceWidth(), picture.DeviceHeight()), picture.HasAlpha(),
             deviceClip());
    }
    changed();
}

void TPixelCanvas::StretchDraw(const TRect &r, const TPixelSurface &picture)
{
    // A picture with alpha is not stretched: it is drawn at its own size from the top-left corner
    // of r. Draw reports the change itself, hence the return.
    if (picture.HasAlpha()) {
        Draw(r.Left, r.Top, picture);
        return;
    }
    if (m_surface && !picture.Empty())
        blit(*m_surface, scaled(local(r), m_surface->Ratio()), picture,
             Bounds(0, 0, picture.DeviceWidth(), picture.DeviceHeight()), false, deviceClip());
    changed();
}

void TPixelCanvas::LineTo(int x, int y)
{
    const uint32_t c = pixelOf(Pen.Color);
    // Bresenham from the pen position to (x, y), the end point excluded.
    int cx = PenPos.X, cy = PenPos.Y;
    const int dx = std::abs(x - cx), sx = cx < x ? 1 : -1;
    const int dy = -std::abs(y - cy), sy = cy < y ? 1 : -1;
    // dy is kept negative, so err weighs both axes in one number. From (0, 0) to (3, 1) it starts
    // at 2 and the pixels are (0, 0), (1, 0) and (2, 1).
    int err = dx + dy;
    while (!(cx == x && cy == y)) {
        fill(Bounds(cx, cy, 1, 1), c);
        // Taken before either step, so that both tests judge the same error and a diagonal move
        // can pass both.
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; cx += sx; }
        if (e2 <= dx) { err += dx; cy += sy; }
    }
    // The excluded end point becomes the first pixel of the next LineTo, so joined lines do not
    // draw it twice.
    PenPos = TPoint{x, y};
    changed();
}

void TPixelCanvas::DrawFocusRect(const TRect &r)
{
    if (!m_surface || r.Width() <= 0 || r.Height() <= 0)
        return;
    const int k = m_surface->Ratio();
    // Every other pixel along the outline, from the top-left corner; each inverted once.
    auto dot = [&](int px, int py) {
        // The clip is tested here because the dots bypass fill: they invert what is there instead
        // of setting a colour.
        if (((px - r.Left) + (py - r.Top)) % 2 != 0 || px < m_clip.Left || px >= m_clip.Right || py < m_clip.Top ||
            py >= m_clip.Bottom)
            return;
        const int lx = px - m_ox, ly = py - m_oy;
        // Flips the colour bits and leaves alpha alone, so drawing the same rectangle again
        // restores the pixels if nothing else touched them.
        for (int y = std::max(ly * k, 0); y < std::min((ly + 1) * k, m_surface->DeviceHeight()); ++y)
            for (int x = std::max(lx * k, 0); x < std::min((lx + 1) * k, m_surface->DeviceWidth()); ++x)
                m_surface->Row(y)[x] ^= 0x00FFFFFF;
    };
    for (int px = r.Left; px < r.Right; ++px) {
        dot(px, r.Top);
        // In a rectangle one pixel high both rows are the same, and a second inversion would undo
        // the first. The test on the columns below does the same for one pixel wide.
        if (r.Bottom - 1 != r.Top)
            dot(px, r.Bottom - 1);
    }
    // The corners belong to the rows above, so the sides start and end one pixel inside them.
    for (int py = r.Top + 1; py < r.Bottom - 1; ++py) {
        dot(r.Left, py);
        if (r.Right - 1 != r.Left)
            dot(r.Right - 1, py);
    }
    changed();
}

void TPixelCanvas::SetPixel(int x, int y, TColor c)
{
    fill(Bounds(x, y, 1, 1), pixelOf(c));
    changed();
}

TColor TPixelCanvas::Pixel(int x, int y) const
{
    if (!m_surface)
        return clBlack;
    const int k = m_surface->Ratio();
    x -= m_ox;
    y -= m_oy;
    // Outside the surface the answer is black; the clip plays no part in reading. Inside, the
    // top-left device pixel stands for the whole block.
    if (x < 0 || y < 0 || x * k >= m_surface->DeviceWidth() || y * k >= m_surface->DeviceHeight())
        return clBlack;
    return ColorOf(m_surface->At(x * k, y * k));
}

// ---------------------------------------------------------------- text, through the renderer

void TPixelCanvas::TextOut(int x, int y, std::string_view text)
{
    // Without a renderer the sizes are zero, so no background is filled and the pen stays at x.
    const TTextMetrics m = m_text ? m_text->MeasureText(Font, text) : TTextMetrics{};
    if (Brush.Style == bsSolid)
        fill(Bounds(x, y, m.Width, m.Height), pixelOf(Brush.Color));
    if (m_text && m_surface)
        m_text->DrawText(*m_surface, x - m_ox, y - m_oy, Font, ColorToRGB(FontColor), text, local(cut(surfaceBounds())));
    PenPos = TPoint{x + m.Width, y};
    changed();
}

int TPixelCanvas::TextWidth(std::string_view text) const { return m_text ? m_text->MeasureText(Font, text).Width : 0; }

int TPixelCanvas::TextHeight(std::string_view text) const { return m_text ? m_text->MeasureText(Font, text).Height : 0; }

namespace {

// The end of the text counts as a separator, so n separators give n + 1 parts and an empty text
// gives one empty part. The parts are views into s, which must outlive them.
std::vector<std::string_view> split(std::string_view s, char sep)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == sep) {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

} // namespace

void TPixelCanvas::TextRect(const TRect &r, std::string_view text, TTextFormat format)
{
    if (!m_text || !m_surface) {
        changed();
        return;
    }
    const TRect shown = surfaceBounds();
    const TRect clip = local(cut(TRect{std::max(r.Left, shown.Left), std::max(r.Top, shown.Top),
                                       std::min(r.Right, shown.Right), std::min(r.Bottom, shown.Bottom)}));
    // One line without tabs or spaces to drop, and within the width where it may break: laid
    // out as below, without the lists (a tick's clock is one).
    const bool breaks = (format & tfWordBreak) && !text.empty();
    // A trailing space matters when breaking, since the long way drops it, which changes the width
    // used to centre or right-align.
    if (text.find_first_of("\r\n\t") == std::string_view::npos && !(breaks && text.back() == ' ')) {
        const int w = m_text->MeasureText(Font, text).Width;
        if (!breaks || w <= r.Width()) {
            if (r.Top < r.Bottom) {
                const int x = (format & tfRight) ? r.Right - w : (format & tfCenter) ? r.Left + (r.Width() - w) / 2 : r.Left;
                m_text->DrawText(*m_surface, x - m_ox, r.Top - m_oy, Font, ColorToRGB(FontColor), text, clip);
            }
            changed();
            return;
        }
    }
    // One sample sets the height for all lines, so blank lines take up the same room.
    const TTextMetrics base = m_text->MeasureText(Font, "x");
    // At least 1, since positions are divided by it.
    const int tab = std::max(1, 8 * base.AverageCharWidth);
    const bool expandTabs = format & tfExpandTabs;
    auto width = [&](std::string_view line) {
        if (!expandTabs)
            return m_text->MeasureText(Font, line).Width;
        int x = 0;
        const auto parts = split(line, '\t');
        for (size_t i = 0; i < parts.size(); ++i) {
            // Moves to the next stop strictly beyond x: with stops 48 apart, 20 goes to 48 and 48
            // goes to 96.
            if (i > 0)
                x = (x / tab + 1) * tab;
            x += m_text->MeasureText(Font, parts[i]).Width;
        }
        return x;
    };

    // A copy that lives to the end of the method, as the paragraphs below are views into it.
    // Dropping carriage returns makes CR LF a single break.
    std::string plain(text);
    std::erase(plain, '\r');
    // Lines: at line feeds, and with tfWordBreak at the last space that keeps a line within the
    // width (a word longer than the width stands alone); trailing spaces are dropped.
    std::vector<std::string> lines;
    for (std::string_view paragraph : split(plain, '\n')) {
        if (!(format & tfWordBreak) || paragraph.empty()) {
            lines.emplace_back(paragraph);
            continue;
        }
        while (!paragraph.empty()) {
            size_t end = paragraph.size();
            if (width(paragraph) > r.Width()) {
                size_t fit = std::string_view::npos;
                // Remembers the last space that still fits. If "aa bb cc" has room for six equally
                // wide characters, the spaces at 2 and 5 both fit, so the line is "aa bb" and "cc"
                // remains.
                for (size_t i = paragraph.find(' '); i != std::string_view::npos; i = paragraph.find(' ', i + 1))
                    if (width(paragraph.substr(0, i)) <= r.Width())
                        fit = i;
                    else
                        break;
                if (fit == std::string_view::npos)
                    fit = paragraph.find(' ');
                end = fit == std::string_view::npos ? paragraph.size() : fit;
            }
            std::string_view line = paragraph.substr(0, end);
            while (!line.empty() && line.back() == ' ')
                line.remove_suffix(1);
            lines.emplace_back(line);
            paragraph.remove_prefix(end);
            // Also keeps the loop moving: a paragraph that starts with a space can give end 0, and
            // then these removals alone shorten it.
            while (!paragraph.empty() && paragraph.front() == ' ')
                paragraph.remove_prefix(1);
        }
    }

    const TColor color = ColorToRGB(FontColor);
    int y = r.Top;
    for (const std::string &line : lines) {
        // A line that starts above the bottom is still drawn, cut by clip where it hangs over.
        if (y >= r.Bottom)
            break;
        const int w = width(line);
        int x = r.Left;
        if (format & tfRight)
            x = r.Right - w;
        else if (format & tfCenter)
            x = r.Left + (r.Width() - w) / 2;
        if (!expandTabs) {
            m_text->DrawText(*m_surface, x - m_ox, y - m_oy, Font, color, line, clip);
        } else {
            int dx = 0;
            const auto parts = split(line, '\t');
            // Steps through the tabs just as width does, so the drawn text fills the width it was
            // aligned by; stops count from the line's own start.
            for (size_t i = 0; i < parts.size(); ++i) {
                if (i > 0)
                    dx = (dx / tab + 1) * tab;
                m_text->DrawText(*m_surface, x + dx - m_ox, y - m_oy, Font, color, parts[i], clip);
                dx += m_text->MeasureText(Font, parts[i]).Width;
            }
        }
        y += base.Height + ((format & tfLeading) ? base.Leading : 0);
    }
    changed();
}

} // namespace core
