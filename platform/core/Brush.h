#pragma once
#include "platform/core/Color.h"

namespace core {

enum TBrushStyle { bsSolid, bsClear };

// How a surface fills: with a colour, or not at all.
struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

} // namespace core
