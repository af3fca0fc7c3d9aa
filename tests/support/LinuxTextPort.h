// The headless port with the Linux build's text: measured and drawn by the Qt port's renderer,
// or left out (Text = false) to learn which pixels the text covers. For the oracles that hold
// another port's screenshots against the Linux rendering.
#pragma once
#include "platform/Form.h"
#include "platform/null/NullPort.h"
#include "platform/qt/QtText.h"
#include "tests/windows/Ppm.h"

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

// The form's device pixels as this port draws them, with its text or without.
inline ppm::Rgb DrawnPixels(TLinuxTextPort &port, TForm &form, bool text)
{
    port.Text = text;
    form.InvalidateRect(core::Rect(0, 0, form.ClientWidth(), form.ClientHeight()));
    for (int round = 0; round < 4; ++round)
        port.WaitEvents(0);
    const core::TPixelSurface &s = form.Surface();
    ppm::Rgb out;
    out.W = s.DeviceWidth();
    out.H = s.DeviceHeight();
    for (int y = 0; y < out.H; ++y) {
        const uint32_t *row = s.Row(y);
        for (int x = 0; x < out.W; ++x)
            out.P.push_back(row[x] & 0xFFFFFF);
    }
    return out;
}
