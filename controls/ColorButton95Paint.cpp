#include "controls/ColorButton95.h"

// Painting of the colour button. For now only the face; bevels, focus, picture and caption follow.
void TColor95Button::Paint(TCanvas &canvas)
{
    ++m_paintCount;
    if (!Enabled())
        FPressState = prDisabled;
    else if (FPressState == prDisabled)
        FPressState = prUp;
    canvas.Brush.Color = FColor;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(Rect(1, 1, Width() - 1, Height() - 1));
}

void TColor95Button::DrawCaption(TCanvas &, int) {}
