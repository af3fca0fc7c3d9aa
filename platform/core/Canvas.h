#pragma once
#include "platform/core/Surface.h"
#include "platform/core/Values.h"
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace core {

// What a platform draws and measures text with: the one part of drawing the core leaves to it.
// Coordinates are 1x pixels; the port draws at the surface's ratio, cut at `clip`, without
// background. (x, y) is the top-left of the line box, the baseline `Ascent` below it.
class TTextRenderer {
public:
    virtual ~TTextRenderer() = default;
    virtual TTextMetrics MeasureText(const TTypeface &font, std::string_view utf8) = 0;
    virtual void DrawText(TPixelSurface &surface, int x, int y, const TTypeface &font, TColor color,
                          std::string_view utf8, const TRect &clip) = 0;
};

// System colours (TColor with clSystemColor set) become plain ones here: the port sets the
// resolver once (its palette); without one, the classic Windows colours are used.
void SetSystemColorResolver(std::function<TColor(int index)> resolver);
TColor ColorToRGB(TColor color);
TColor ClassicSystemColor(int index);

// How TextRect lays text out: one horizontal alignment, with word breaks and tab stops or not.
// tfLeading sets the lines a leading further apart, as a text box (a memo) sets them.
enum TTextFormatFlag : int { tfLeft = 0, tfRight = 1, tfCenter = 2, tfWordBreak = 4, tfExpandTabs = 8, tfLeading = 16 };
using TTextFormat = int;

// A drawing surface on a block of pixels, in 1x coordinates, each 1x pixel drawn as the
// surface's Ratio() x Ratio() device pixels. Everything but text is drawn here; text goes to
// the renderer (nothing is drawn, and it measures 0, without one).
class TPixelCanvas {
public:
    explicit TPixelCanvas(TPixelSurface *surface, TTextRenderer *text = nullptr);
    TPixelCanvas(const TPixelCanvas &) = delete;
    TPixelCanvas &operator=(const TPixelCanvas &) = delete;

    TBrush Brush;
    TPen Pen;
    TTypeface Font;
    TColor FontColor = clWindowText;
    TPoint PenPos;
    std::function<void()> OnChange; // called after every drawing operation

    void FillRect(const TRect &r);
    // Outline of Pen.Width rings inside the rectangle, filled inside them unless the brush is clear.
    void Rectangle(int l, int t, int r, int b);
    // `width` one-pixel rings inward from `r`'s edge: top and left (the top-right corner
    // excluded) in `topLeft`, right and bottom in `bottomRight`; hands back `r` shrunk by width.
    void Frame3D(TRect &r, TColor topLeft, TColor bottomRight, int width);
    // Plain pixel copy (source replaces destination), scaled nearest-neighbour when the sizes differ.
    void CopyRect(const TRect &dest, const TPixelCanvas &source, const TRect &src);
    // A picture at its own size: opaque, or blended over the surface when it has alpha.
    void Draw(int x, int y, const TPixelSurface &picture);
    // An opaque picture scaled nearest-neighbour into `r`; one with alpha (an icon) is never
    // scaled and is drawn at r's top-left.
    void StretchDraw(const TRect &r, const TPixelSurface &picture);
    void TextOut(int x, int y, std::string_view text);
    // Text from the box's top, cut at the box, no background: aligned left, right or centred,
    // with tfWordBreak broken at spaces within the width, with tfExpandTabs tabs stopping every
    // eight average character widths. Lines follow each other at the text height.
    void TextRect(const TRect &r, std::string_view text, TTextFormat format);
    int TextWidth(std::string_view text) const;
    int TextHeight(std::string_view text) const;
    void MoveTo(int x, int y) { PenPos = TPoint{x, y}; }
    void LineTo(int x, int y); // the end point itself is not drawn
    void DrawFocusRect(const TRect &r); // every other pixel of the outline inverted
    void SetPixel(int x, int y, TColor c);
    TColor Pixel(int x, int y) const; // the top-left device pixel; black outside

    TPixelSurface *Surface() const { return m_surface; }
    // From now on nothing is drawn outside `r` (1x pixels), as in a window's paint of a part:
    // the pixels inside come out as an uncut drawing would leave them.
    void SetClip(const TRect &r) { m_clip = r; }
    // The surface holds only part of the drawing: its top-left pixel is (x, y) of the drawing's
    // 1x coordinates, in which everything (the clip too) is then given. Nothing is drawn outside it.
    void SetOrigin(int x, int y)
    {
        m_ox = x;
        m_oy = y;
    }
    TPoint Origin() const { return TPoint{m_ox, m_oy}; }
    const TRect &Clip() const { return m_clip; }

private:
    void fill(const TRect &r, uint32_t pixel); // 1x rectangle, clipped
    void changed();
    TRect cut(const TRect &r) const;            // r within the clip (1x)
    TRect deviceClip() const;                   // the clip within the surface, in device pixels
    TRect local(const TRect &r) const { return TRect{r.Left - m_ox, r.Top - m_oy, r.Right - m_ox, r.Bottom - m_oy}; }
    TRect surfaceBounds() const;                // the surface's pixels in the drawing (1x)
    TPixelSurface *m_surface;
    TTextRenderer *m_text;
    TRect m_clip{INT32_MIN / 4, INT32_MIN / 4, INT32_MAX / 4, INT32_MAX / 4};
    int m_ox = 0, m_oy = 0;
};

// BitBlt with SRCCOPY: copies a w x h block from (sx, sy) of `src` to (x, y) of `dest`.
void BitBlt(TPixelCanvas &dest, int x, int y, int w, int h, const TPixelCanvas &src, int sx, int sy);

} // namespace core
