#pragma once
#include "platform/core/Canvas.h"
#include <QImage>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

// Text through Qt: measured with QFontMetrics and drawn with QPainter on an image over the
// surface's own pixels, so that each glyph is the pixels Qt draws it with on a widget.
class TQtTextRenderer : public core::TTextRenderer {
public:
    TQtTextRenderer();
    ~TQtTextRenderer() override;
    core::TTextMetrics MeasureText(const core::TTypeface &font, std::string_view utf8) override;
    void DrawText(core::TPixelSurface &surface, int x, int y, const core::TTypeface &font, core::TColor color,
                  std::string_view utf8, const core::TRect &clip) override;

    // A face's digits as Qt sets them, for numbers set without shaping them anew (QtText.cpp).
    struct Figures;

private:
    struct FaceOrder {
        bool operator()(const core::TTypeface &a, const core::TTypeface &b) const
        {
            return std::tie(a.Family, a.PixelSize, a.Style) < std::tie(b.Family, b.PixelSize, b.Style);
        }
    };
    using Measured = std::map<std::string, core::TTextMetrics, std::less<>>;
    std::map<core::TTypeface, Measured, FaceOrder> m_measured;
    std::map<core::TTypeface, std::unique_ptr<Figures>, FaceOrder> m_figures;
    Figures *figures(const core::TTypeface &font, std::string_view utf8);
    QImage &imageOver(core::TPixelSurface &surface);
    bool stampNumber(core::TPixelSurface &surface, int x, int baseline, Figures &f, core::TColor color,
                     std::string_view digits, const core::TRect &clip);
    QImage m_over; // the last surface's pixels as an image, with the paint engine Qt made for it
};

// The one renderer of the Qt port.
TQtTextRenderer &QtTextRenderer();
