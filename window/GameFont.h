#pragma once
#include "platform/Font.h"

// The game's typeface at a character height of `pixels`.
inline TFont Arial(int pixels, TColor color, uint8_t style = 0)
{
    TFont f;
    f.Name = std::string("Arial");
    f.Height = -pixels;
    f.Color = color;
    f.Style = style;
    return f;
}
