#include "platform/Shape.h"

TShape::TShape(TForm *owner) : TControl(owner) {}

void TShape::Paint(TCanvas &canvas)
{
    canvas.Brush = Brush;
    canvas.Pen = Pen;
    canvas.Rectangle(0, 0, Width(), Height());
}
