#pragma once
#include "platform/Color.h"
#include "platform/core/Values.h"
#include <string>

using core::TFontStyle;
using enum core::TFontStyle;

// A font by face name and character height in pixels (Height is negative, as in window
// descriptions), with the colour its text is drawn in. What the port draws is its Typeface().
class TFont {
public:
    std::string Name = "Arial";
    int Height = -11;
    TColor Color = clWindowText;
    uint8_t Style = 0;

    core::TTypeface Typeface() const;
    bool operator==(const TFont &) const = default;
};
