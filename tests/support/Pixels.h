#pragma once
// Pixels as the tests compare them: a grid of colours at 1x, taken from a surface, or read from
// one of the program's BMP files by a reader of the test's own (uncompressed, 4, 8, 24 or 32 bits
// a pixel), so that an expected picture never comes from the program's decoder.
#include "assets/AssetData.h"
#include "platform/core/Surface.h"
#include <cstdint>
#include <cstring>
#include <vector>

struct Pixels {
    int width = 0, height = 0;
    std::vector<core::TColor> colors;

    Pixels() = default;
    Pixels(int w, int h, core::TColor fill) : width(w), height(h), colors(size_t(w) * size_t(h), fill) {}
    bool empty() const { return colors.empty(); }
    core::TColor at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height ? colors[size_t(y) * size_t(width) + size_t(x)] : core::clBlack;
    }
    // The w x h part at (x, y); black beyond the edges.
    Pixels part(int x, int y, int w, int h) const
    {
        Pixels p(w, h, core::clBlack);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                p.colors[size_t(j) * size_t(w) + size_t(i)] = at(x + i, y + j);
        return p;
    }
    // `p` laid over these pixels with its top-left corner at (x, y), as a plain copy.
    void paste(int x, int y, const Pixels &p)
    {
        for (int j = 0; j < p.height; ++j)
            for (int i = 0; i < p.width; ++i)
                if (x + i >= 0 && y + j >= 0 && x + i < width && y + j < height)
                    colors[size_t(y + j) * size_t(width) + size_t(x + i)] = p.at(i, j);
    }
    bool operator==(const Pixels &) const = default;
};

// The surface's pixels: the top-left device pixel of each 1x pixel.
inline Pixels pixelsOf(const core::TPixelSurface &s)
{
    Pixels p(s.Width(), s.Height(), core::clBlack);
    const int k = s.Ratio();
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.colors[size_t(y) * size_t(p.width) + size_t(x)] = core::ColorOf(s.At(x * k, y * k));
    return p;
}

// The embedded BMP file `name` (empty when it is missing or of a kind this reader does not read).
inline Pixels bmpAsset(const char *name)
{
    const TAssetFile *f = FindAssetFile(name);
    if (!f || f->Size < 54 || f->Data[0] != 'B' || f->Data[1] != 'M')
        return {};
    const uint8_t *d = f->Data;
    const auto u16 = [&](size_t at) { return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8; };
    const auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    const uint32_t offset = u32(10), header = u32(14), bits = u16(28), compression = u32(30);
    int32_t w = 0, h = 0;
    const uint32_t uw = u32(18), uh = u32(22);
    std::memcpy(&w, &uw, 4);
    std::memcpy(&h, &uh, 4);
    const bool bottomUp = h > 0;
    h = bottomUp ? h : -h;
    if (w <= 0 || h <= 0 || compression != 0 || (bits != 4 && bits != 8 && bits != 24 && bits != 32))
        return {};
    const size_t stride = (size_t(w) * bits + 31) / 32 * 4;
    if (size_t(offset) + stride * size_t(h) > f->Size)
        return {};
    const size_t palette = 14 + header; // blue, green, red, reserved
    Pixels p(w, h, core::clBlack);
    for (int y = 0; y < h; ++y) {
        const uint8_t *row = d + offset + stride * size_t(bottomUp ? h - 1 - y : y);
        for (int x = 0; x < w; ++x) {
            core::TColor c = core::clBlack;
            if (bits >= 24) {
                const uint8_t *px = row + size_t(x) * (bits / 8);
                c = core::RGBColor(px[2], px[1], px[0]);
            } else {
                const uint32_t index = bits == 8 ? row[x] : (x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4);
                const size_t at = palette + 4 * size_t(index);
                if (at + 3 <= f->Size)
                    c = core::RGBColor(d[at + 2], d[at + 1], d[at]);
            }
            p.colors[size_t(y) * size_t(w) + size_t(x)] = c;
        }
    }
    return p;
}
