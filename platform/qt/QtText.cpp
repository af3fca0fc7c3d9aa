#include "platform/qt/QtText.h"
#include "platform/qt/QtConvert.h"
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The last font asked for, kept: a paint measures and draws one font many times in a row.
struct FontCache {
    core::TTypeface face;
    std::optional<QFont> font;
    std::optional<QFontMetrics> metrics;
    int leading = 0; // what a text box adds to the metrics' height

    const QFontMetrics &use(const core::TTypeface &s)
    {
        if (!font || !(s == face)) {
            face = s;
            font = ToQFont(s);
            metrics.emplace(*font);
            // A text box sets its lines the unrounded height apart, rounded up as a whole.
            const QFontMetricsF exact(*font);
            leading = std::max(0, int(std::ceil(exact.ascent() + exact.descent())) - metrics->height());
        }
        return *metrics;
    }
};

FontCache &cache()
{
    static FontCache c;
    return c;
}

QString text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

} // namespace

TQtTextRenderer &QtTextRenderer()
{
    static TQtTextRenderer r;
    return r;
}

core::TTextMetrics TQtTextRenderer::MeasureText(const core::TTypeface &font, std::string_view utf8)
{
    // Each measure shapes the text anew, and a text box measures the same texts at every paint
    // (its font's "x" first, and a label its caption): the answers are kept. A text once
    // measured measures the same until the fonts change, which they do not during a run.
    Measured &m = m_measured[font];
    if (const auto it = m.find(utf8); it != m.end())
        return it->second;
    if (m.size() >= 256)
        m.clear(); // one font's texts past a few screens' worth: begun anew
    const QFontMetrics &fm = cache().use(font);
    const core::TTextMetrics metrics{fm.horizontalAdvance(text(utf8)), fm.height(), fm.ascent(), fm.averageCharWidth(),
                                     cache().leading};
    m.emplace(std::string(utf8), metrics);
    return metrics;
}

void TQtTextRenderer::DrawText(core::TPixelSurface &surface, int x, int y, const core::TTypeface &font,
                               core::TColor color, std::string_view utf8, const core::TRect &clip)
{
    if (surface.Empty() || clip.Width() <= 0 || clip.Height() <= 0)
        return;
    const QFontMetrics &fm = cache().use(font);
    QImage image = ImageOver(surface);
    QPainter p(&image);
    p.setClipRect(ToQRect(clip));
    p.setFont(*cache().font);
    p.setPen(ToQColor(color));
    p.drawText(QPoint(x, y + fm.ascent()), text(utf8));
}
