// The headless port with the Linux build's text: measured and drawn by the Qt port's renderer,
// or left out (Text = false) to learn which pixels the text covers. For the oracles that hold
// another port's screenshots against the Linux rendering.
#pragma once
#include "platform/null/NullPort.h"
#include "platform/qt/QtText.h"

class TLinuxTextPort : public core::TNullPort {
public:
    explicit TLinuxTextPort(int density = 1) : TNullPort(density), Ratio(density) {}
    bool Text = true;
    int Ratio; // the density the core is told; a test changes it as a move to another screen would
    int Density() override { return Ratio; }
    core::TTextMetrics MeasureText(const core::TTypeface &font, std::string_view utf8) override
    {
        return QtTextRenderer().MeasureText(font, utf8);
    }
    void DrawText(core::TPixelSurface &surface, int x, int y, const core::TTypeface &font, core::TColor color,
                  std::string_view utf8, const core::TRect &clip) override
    {
        if (Text)
            QtTextRenderer().DrawText(surface, x, y, font, color, utf8, clip);
    }
};
