#pragma once
#include "platform/Control.h"

// A rectangle: filled with the brush, outlined by pen-width rings along its outermost pixels.
class TShape : public TControl {
    Q_OBJECT
public:
    explicit TShape(TForm *owner);
    TBrush Brush;
    TPen Pen;
    void Changed() { update(); }

protected:
    void Paint(TCanvas &canvas) override;
};
