/*
 * Draws lines and boxes from one-pixel strokes in two colours, whose order makes them look lowered
 * or raised.
 */
#include "platform/Bevel.h"

void TBevel::Paint(TCanvas &canvas)
{
    const TColor c1 = Style == bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor c2 = Style == bsLowered ? clBtnHighlight : clBtnShadow;
    const int w = Width(), h = Height();
    auto line = [&](int x, int y, int len, bool horizontal, TColor c) {
        canvas.Brush.Color = c;
        canvas.FillRect(horizontal ? Bounds(x, y, len, 1) : Bounds(x, y, 1, len));
    };
    switch (Shape) {
    case bsTopLine:
        line(0, 0, w, true, c1);
        line(0, 1, w, true, c2);
        break;
    case bsBottomLine:
        line(0, h - 2, w, true, c1);
        line(0, h - 1, w, true, c2);
        break;
    default: {
        // bsFrame adds a second frame with the colours swapped, so its edge reads as a groove or a
        // ridge; bsBox has one.
        TRect r = ClientRect();
        canvas.Frame3D(r, c1, c2, 1);
        if (Shape == bsFrame)
            canvas.Frame3D(r, c2, c1, 1);
    }
    }
}
