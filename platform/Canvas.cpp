#include "platform/Canvas.h"
#include "platform/Density.h"
#include "platform/Picture.h"
#include "platform/qt/QtConvert.h"
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>
#include <cstdlib>

TCanvas::TCanvas(QImage *image) : m_image(image) {}
TCanvas::TCanvas(QPainter *painter) : m_painter(painter) {}

template <class F> void TCanvas::paint(F &&f)
{
    if (m_painter) {
        m_painter->save();
        f(*m_painter);
        m_painter->restore();
    } else if (m_image && !m_image->isNull() && m_image->width() > 0 && m_image->height() > 0) {
        QPainter p(m_image);
        f(p);
    }
    changed();
}

void TCanvas::changed()
{
    if (OnChange)
        OnChange();
}

void TCanvas::FillRect(const TRect &r)
{
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    paint([&](QPainter &p) { p.fillRect(ToQRect(r), ToQColor(Brush.Color)); });
}

void TCanvas::Rectangle(int l, int t, int r, int b)
{
    // Outline of pen width rings inside the rectangle, fill inside them unless the brush is clear.
    paint([&](QPainter &p) {
        const int w = std::max(Pen.Width, 0);
        if (Brush.Style == bsSolid)
            p.fillRect(QRect(l + w, t + w, r - l - 2 * w, b - t - 2 * w), ToQColor(Brush.Color));
        const QColor pc = ToQColor(Pen.Color);
        for (int i = 0; i < w; ++i) {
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

void TCanvas::Frame3D(TRect &rect, TColor topLeft, TColor bottomRight, int width)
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

static QImage sourceImage(const TCanvas &source)
{
    return source.Image() ? *source.Image() : QImage();
}

void TCanvas::CopyRect(const TRect &dest, const TCanvas &source, const TRect &src)
{
    const QImage img = sourceImage(source);
    if (img.isNull())
        return;
    // The source rectangle is in 1x pixels like the rest; the image is read in device pixels.
    const qreal r = img.devicePixelRatio();
    const QRectF from(src.Left * r, src.Top * r, src.Width() * r, src.Height() * r);
    paint([&](QPainter &p) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QRectF(ToQRect(dest)), img, from);
    });
}

void BitBlt(TCanvas &dest, int x, int y, int w, int h, const TCanvas &src, int sx, int sy)
{
    dest.CopyRect(Bounds(x, y, w, h), src, Bounds(sx, sy, w, h));
}

void TCanvas::Draw(int x, int y, const TPicture &picture)
{
    if (!picture.HasGraphic())
        return;
    const QImage img = picture.ToImage();
    paint([&](QPainter &p) { p.drawImage(x, y, img); });
}

void TCanvas::StretchDraw(const TRect &r, const TPicture &picture)
{
    if (!picture.HasGraphic())
        return;
    if (picture.IsIcon()) { // icons are never scaled
        Draw(r.Left, r.Top, picture);
        return;
    }
    const QImage img = picture.ToImage();
    paint([&](QPainter &p) { p.drawImage(ToQRect(r), img); });
}

void TCanvas::TextOut(int x, int y, const QString &text)
{
    const QFont f = Font.ToQFont();
    const QFontMetrics fm(f);
    paint([&](QPainter &p) {
        if (Brush.Style == bsSolid)
            p.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), ToQColor(Brush.Color));
        p.setFont(f);
        p.setPen(ToQColor(Font.Color));
        p.drawText(QPoint(x, y + fm.ascent()), text);
    });
    PenPos = QPoint(x + fm.horizontalAdvance(text), y);
}

namespace {

// Tabs stop every eight average character widths, measured from the start of the line.
int tabbedWidth(const QFontMetrics &fm, const QString &line, int tab)
{
    int x = 0;
    const QStringList parts = line.split(QLatin1Char('\t'));
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            x = (x / tab + 1) * tab;
        x += fm.horizontalAdvance(parts[i]);
    }
    return x;
}

} // namespace

void TCanvas::TextRect(const TRect &r, const QString &text, TTextFormat format)
{
    const QFont f = Font.ToQFont();
    const QFontMetrics fm(f);
    const int tab = std::max(1, 8 * fm.averageCharWidth());
    const bool expandTabs = format & tfExpandTabs;

    // Break into lines: at line feeds, and at word boundaries within the width when wrapping.
    QStringList lines;
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    for (const QString &paragraph : plain.split(QLatin1Char('\n'))) {
        if (!(format & tfWordBreak) || paragraph.isEmpty()) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, f);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        option.setTabStopDistance(tab);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(r.Width());
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            while (part.endsWith(QLatin1Char(' ')))
                part.chop(1);
            lines << part;
        }
    }

    paint([&](QPainter &p) {
        p.setClipRect(ToQRect(r), Qt::IntersectClip);
        p.setFont(f);
        p.setPen(ToQColor(Font.Color));
        // One line every text height, as the text measurement gives it.
        int y = r.Top;
        for (const QString &line : lines) {
            if (y >= r.Bottom)
                break;
            const int w = expandTabs ? tabbedWidth(fm, line, tab) : fm.horizontalAdvance(line);
            int x = r.Left;
            if (format & tfRight)
                x = r.Right - w;
            else if (format & tfCenter)
                x = r.Left + (r.Width() - w) / 2;
            if (!expandTabs) {
                p.drawText(QPoint(x, y + fm.ascent()), line);
            } else {
                int dx = 0;
                const QStringList parts = line.split(QLatin1Char('\t'));
                for (int i = 0; i < parts.size(); ++i) {
                    if (i > 0)
                        dx = (dx / tab + 1) * tab;
                    p.drawText(QPoint(x + dx, y + fm.ascent()), parts[i]);
                    dx += fm.horizontalAdvance(parts[i]);
                }
            }
            y += fm.height();
        }
    });
}

int TCanvas::TextWidth(const QString &text) const
{
    return QFontMetrics(Font.ToQFont()).horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString &) const
{
    return QFontMetrics(Font.ToQFont()).height();
}

void TCanvas::LineTo(int x, int y)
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
            const int e2 = 2 * err;
            if (e2 >= dy) { err += dy; cx += sx; }
            if (e2 <= dx) { err += dx; cy += sy; }
        }
    });
    PenPos = QPoint(x, y);
}

void TCanvas::DrawFocusRect(const TRect &r)
{
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    paint([&](QPainter &p) {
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

void TCanvas::SetPixel(int x, int y, TColor c)
{
    paint([&](QPainter &p) { p.fillRect(QRect(x, y, 1, 1), ToQColor(c)); });
}

TColor TCanvas::Pixel(int x, int y) const
{
    // The top-left device pixel of the 1x pixel (x, y).
    const int r = m_image ? WholeRatio(*m_image) : 1;
    if (!m_image || !QRect(QPoint(0, 0), m_image->size()).contains(x * r, y * r))
        return clBlack;
    return FromQColor(m_image->pixelColor(x * r, y * r));
}
