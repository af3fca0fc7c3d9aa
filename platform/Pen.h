#pragma once
#include "platform/Color.h"

// How a surface draws lines and outlines.
struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};
