#pragma once
#include "platform/core/Canvas.h"

// Text through Qt: measured with QFontMetrics and drawn with QPainter on an image over the
// surface's own pixels, so that each glyph is the pixels Qt draws it with on a widget.
class TQtTextRenderer : public core::TTextRenderer {
public:
    core::TTextMetrics MeasureText(const core::TTypeface &font, std::string_view utf8) override;
    void DrawText(core::TPixelSurface &surface, int x, int y, const core::TTypeface &font, core::TColor color,
                  std::string_view utf8, const core::TRect &clip) override;
};

// The one renderer of the Qt port.
TQtTextRenderer &QtTextRenderer();
