/*
 * Builds display texts for numbers: zero-padded, grouped with a KB unit, or as a percentage. The
 * functions are independent and keep no state.
 */
#include "game/rules/NumberText.h"
#include <cmath>

std::string FormatThreeDigits(int32_t value)
{
    const bool negative = value < 0;
    // Widened before negating, since -INT32_MIN does not fit in 32 bits. The sign is not counted
    // as a digit: -7 gives "-007".
    std::string digits = std::to_string(negative ? -int64_t(value) : int64_t(value));
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::string FormatKB(double value, std::string_view separator)
{
    const long long n = std::llround(value); // halves away from zero
    const bool negative = n < 0;
    const std::string digits = std::to_string(negative ? -n : n);
    std::string grouped;
    const size_t len = digits.size();
    for (size_t i = 0; i < len; ++i) {
        // A separator goes in wherever a multiple of three digits remains: 1234567 gets one before
        // the 2 and one before the 5.
        if (i > 0 && (len - i) % 3 == 0)
            grouped += separator;
        grouped += digits[i];
    }
    return (negative ? "-" : "") + grouped + " KB";
}

std::string FormatPercent(int value)
{
    return std::to_string(value) + " %";
}
