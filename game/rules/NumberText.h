#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The "000" number format: at least three digits, leading zeros (7 -> 007, 1234 -> 1234).
std::string FormatThreeDigits(int32_t value);
// The number pattern #,###" KB": rounded to a whole number with halves away from zero, digits
// grouped by threes with `separator`, then " KB".
std::string FormatKB(double value, std::string_view separator);
// "%d %%": the whole number, a space, a percent sign.
std::string FormatPercent(int value);
