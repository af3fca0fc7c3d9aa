#pragma once
#include "platform/Control.h"
#include "platform/core/Surface.h"
#include <memory>

// An area that draws nothing itself. What is drawn on its canvas is shown at once but not kept:
// the next repaint of its area from any other cause (the window system's among them) shows what
// lies beneath again, and a repaint of part of it wipes that part only.
class TPaintBox : public TControl {
public:
    explicit TPaintBox(TForm *owner);
    TCanvas &Canvas();
    // True while some of what was drawn is still on the screen.
    bool HoldsDrawing() const { return m_drawn; }

protected:
    void PaintBegins(const TRect &dirty) override;
    void PaintInto(core::TPixelCanvas &window, const TRect &dirty) override;

private:
    bool overlayEmpty() const;
    core::TPixelSurface m_overlay;
    std::unique_ptr<TCanvas> m_canvas;
    bool m_ownRepaint = false; // a repaint asked for to show the drawing
    bool m_drawn = false;
};
