#pragma once
#include "platform/Control.h"

// A rectangle: filled with the brush, outlined by pen-width rings along its outermost pixels.
class TShape : public TControl {
public:
    explicit TShape(TForm *owner);
    TBrush Brush;
    TPen Pen;
    void Changed() { Invalidate(); }
    void PaintInto(core::TPixelCanvas &window, const TRect &dirty) override;

protected:
    void Paint(TCanvas &canvas) override;
};
