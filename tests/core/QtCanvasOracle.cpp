/*
 * Replays the canvas operations through QPainter on an image the caller owns, to give reference
 * pixels. The drawing methods go through paint(), which opens a painter for that one call, so no
 * clip, transform or composition mode carries over to the next. Coordinates are 1x pixels: Qt
 * scales them by the target image's device pixel ratio, so a 1 x 1 fill covers 2 x 2 device pixels
 * at ratio 2. Brush, Pen and PenPos are the state kept between calls.
 */
#include "tests/core/QtCanvasOracle.h"
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace {

// The palette plays no part here: the oracle draws plain colours.
QColor ToQColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
QRect ToQRect(const TRect &r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

} // namespace

template <class F> void TQtCanvas::paint(F &&f)
{
    // Without a usable image the callback never runs, so its side effects are lost too.
    if (m_image && !m_image->isNull() && m_image->width() > 0 && m_image->height() > 0) {
        QPainter p(m_image);
        f(p);
    }
}

void TQtCanvas::FillRect(const TRect &r)
{
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    paint([&](QPainter &p) { p.fillRect(ToQRect(r), ToQColor(Brush.Color)); });
}

void TQtCanvas::Rectangle(int l, int t, int r, int b)
{
    // Outline of pen width rings inside the rectangle, fill inside them unless the brush is clear.
    paint([&](QPainter &p) {
        const int w = std::max(Pen.Width, 0);
        if (Brush.Style == bsSolid)
            p.fillRect(QRect(l + w, t + w, r - l - 2 * w, b - t - 2 * w), ToQColor(Brush.Color));
        const QColor pc = ToQColor(Pen.Color);
        for (int i = 0; i < w; ++i) {
            // Right and bottom are exclusive, hence the -1. A 3 x 3 rectangle with a pen of 3 gets
            // the outer ring, then its centre pixel, and the third ring is empty and ends the
            // loop.
            const int L = l + i, T = t + i, R = r - 1 - i, B = b - 1 - i;
            if (R < L || B < T)
                break;
            p.fillRect(QRect(L, T, R - L + 1, 1), pc);
            p.fillRect(QRect(L, B, R - L + 1, 1), pc);
            p.fillRect(QRect(L, T, 1, B - T + 1), pc);
            p.fillRect(QRect(R, T, 1, B - T + 1), pc);
        }
    });
}

// The rectangle comes back shrunk by the rings drawn, ready for the next frame or the fill: 0, 0,
// 10, 10 with width 2 returns 2, 2, 8, 8. The order of strokes matters: the bottom row goes last
// and takes the bottom-left pixel from the left column.
void TQtCanvas::Frame3D(TRect &rect, TColor topLeft, TColor bottomRight, int width)
{
    int L = rect.Left, T = rect.Top, R = rect.Right - 1, B = rect.Bottom - 1;
    paint([&](QPainter &p) {
        const QColor tl = ToQColor(topLeft), br = ToQColor(bottomRight);
        for (int n = 0; n < width; ++n) {
            // left column B..T and top row L..R-1 in the top-left colour
            if (B >= T)
                p.fillRect(QRect(L, T, 1, B - T + 1), tl);
            if (R - 1 >= L)
                p.fillRect(QRect(L, T, R - L, 1), tl);
            // right column T..B and bottom row R..L in the bottom-right colour
            if (B >= T)
                p.fillRect(QRect(R, T, 1, B - T + 1), br);
            if (R >= L)
                p.fillRect(QRect(L, B, R - L + 1, 1), br);
            ++L; ++T; --R; --B;
        }
    });
    if (width <= 0) {
        L = rect.Left; T = rect.Top; R = rect.Right - 1; B = rect.Bottom - 1;
    }
    rect = TRect{L, T, R + 1, B + 1};
}

static QImage sourceImage(const TQtCanvas &source)
{
    return source.Image() ? *source.Image() : QImage();
}

void TQtCanvas::CopyRect(const TRect &dest, const TQtCanvas &source, const TRect &src)
{
    // A shared copy: when source and target are one image, painting detaches the target and this
    // still holds the old pixels.
    const QImage img = sourceImage(source);
    if (img.isNull())
        return;
    // The source rectangle is in 1x pixels like the rest; the image is read in device pixels.
    const qreal r = img.devicePixelRatio();
    const QRectF from(src.Left * r, src.Top * r, src.Width() * r, src.Height() * r);
    paint([&](QPainter &p) {
        // Source mode replaces the target's pixels, alpha included, where Draw blends.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QRectF(ToQRect(dest)), img, from);
    });
}

void BitBlt(TQtCanvas &dest, int x, int y, int w, int h, const TQtCanvas &src, int sx, int sy)
{
    dest.CopyRect(Bounds(x, y, w, h), src, Bounds(sx, sy, w, h));
}

void TQtCanvas::Draw(int x, int y, const QImage &picture)
{
    if (picture.isNull())
        return;
    paint([&](QPainter &p) { p.drawImage(x, y, picture); });
}

void TQtCanvas::StretchDraw(const TRect &r, const QImage &picture)
{
    if (picture.isNull())
        return;
    if (picture.hasAlphaChannel()) { // icons are never scaled
        // Only the top-left corner of the rectangle counts here.
        Draw(r.Left, r.Top, picture);
        return;
    }
    paint([&](QPainter &p) { p.drawImage(ToQRect(r), picture); });
}

void TQtCanvas::LineTo(int x, int y)
{
    const int x0 = PenPos.x(), y0 = PenPos.y();
    paint([&](QPainter &p) {
        const QColor c = ToQColor(Pen.Color);
        // Bresenham from the pen position to (x, y), the end point excluded.
        int cx = x0, cy = y0;
        const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
        const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
        int err = dx + dy;
        while (!(cx == x && cy == y)) {
            p.fillRect(QRect(cx, cy, 1, 1), c);
            // Both tests use the error from before this step, so a step can be diagonal. From (0,
            // 0) to (4, 2) the pixels are (0, 0), (1, 1), (2, 1) and (3, 2).
            const int e2 = 2 * err;
            if (e2 >= dy) { err += dy; cx += sx; }
            if (e2 <= dx) { err += dx; cy += sy; }
        }
    });
    // The next LineTo begins here and draws the pixel this one left out.
    PenPos = QPoint(x, y);
}

void TQtCanvas::DrawFocusRect(const TRect &r)
{
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    paint([&](QPainter &p) {
        // XOR with white inverts the colour, so drawing the same rectangle again removes it. That
        // needs each pixel touched once per call: the guards below skip the second side of a
        // rectangle one pixel high or wide, and the columns leave the corners to the rows.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        const QColor white(255, 255, 255);
        // Every other pixel along the outline, starting at the top-left corner.
        auto dot = [&](int px, int py) {
            if (((px - r.Left) + (py - r.Top)) % 2 == 0)
                p.fillRect(QRect(px, py, 1, 1), white);
        };
        for (int px = r.Left; px < r.Right; ++px) {
            dot(px, r.Top);
            if (r.Bottom - 1 != r.Top)
                dot(px, r.Bottom - 1);
        }
        for (int py = r.Top + 1; py < r.Bottom - 1; ++py) {
            dot(r.Left, py);
            if (r.Right - 1 != r.Left)
                dot(r.Right - 1, py);
        }
    });
}

void TQtCanvas::SetPixel(int x, int y, TColor c)
{
    paint([&](QPainter &p) { p.fillRect(QRect(x, y, 1, 1), ToQColor(c)); });
}


// A file that can't be read gives a null image, which Draw and StretchDraw ignore.
QImage ReadResourceImage(const QString &path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
