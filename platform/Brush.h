#pragma once
#include "platform/Color.h"

enum TBrushStyle { bsSolid, bsClear };

// How a surface fills: with a colour, or not at all.
struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};
