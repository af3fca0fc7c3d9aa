#pragma once
#include <cstdint>
#include <random>
#include <string>

// The end of a new file's name beside the file it replaces: a random 32-bit number in base 36,
// lower case.
inline std::string RandomFileSuffix()
{
    static std::mt19937 generator{std::random_device{}()};
    uint32_t v = uint32_t(generator());
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[v % 36]);
        v /= 36;
    } while (v);
    return digits;
}
