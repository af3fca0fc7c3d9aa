#include "platform/Shape.h"

TShape::TShape(TForm *owner) : TControl(owner) {}

void TShape::Paint(TCanvas &canvas)
{
    canvas.Brush = Brush;
    canvas.Pen = Pen;
    canvas.Rectangle(0, 0, Width(), Height());
}

// Straight into the window, cut at the shape's box: its fills are opaque, so a surface of its
// own (as large as the splash for the splash's frame) would give the same pixels.
void TShape::PaintInto(core::TPixelCanvas &window, const TRect &dirty)
{
    const TRect part = PartIn(dirty);
    if (part.Width() <= 0)
        return;
    const TBrush brush = window.Brush;
    const TPen pen = window.Pen;
    window.SetClip(part);
    window.Brush = Brush;
    window.Pen = Pen;
    window.Rectangle(Left(), Top(), Left() + Width(), Top() + Height());
    window.Brush = brush;
    window.Pen = pen;
    window.SetClip(dirty);
}
