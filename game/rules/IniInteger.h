#pragma once
#include <cstdint>
#include <string_view>

// Reads an integer the way the settings file's values are read: "0x"/"0X" at the start of a
// text longer than two characters stands for "$"; leading spaces are skipped; then the whole
// rest must be "$" with 1 to 8 hex digits (the 32-bit pattern) or an optional sign with
// decimal digits that fit a signed 32-bit integer. Anything else gives `def`.
int32_t ParseIniInteger(std::string_view text, int32_t def);
