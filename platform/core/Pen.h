#pragma once
#include "platform/core/Color.h"

namespace core {

// How a surface draws lines and outlines.
struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

} // namespace core
