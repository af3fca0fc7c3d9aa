#pragma once
#include <cstdint>

namespace core {

// x * a / 255 for each of the four bytes of x, rounded to nearest.
constexpr uint32_t ByteMul(uint32_t x, uint32_t a)
{
    uint32_t t = (x & 0xFF00FF) * a;
    t = ((t + ((t >> 8) & 0xFF00FF) + 0x800080) >> 8) & 0xFF00FF;
    uint32_t u = ((x >> 8) & 0xFF00FF) * a;
    u = (u + ((u >> 8) & 0xFF00FF) + 0x800080) & 0xFF00FF00;
    return u | t;
}

// A straight-alpha 0xAARRGGBB pixel premultiplied.
constexpr uint32_t Premultiply(uint32_t p)
{
    const uint32_t a = p >> 24;
    return (ByteMul(p, a) & 0x00FFFFFF) | (a << 24);
}

// A premultiplied pixel drawn over another.
constexpr uint32_t BlendOver(uint32_t src, uint32_t dst)
{
    const uint32_t a = src >> 24;
    if (a == 0xFF)
        return src;
    if (a == 0)
        return dst;
    return src + ByteMul(dst, 255 - a);
}

} // namespace core
