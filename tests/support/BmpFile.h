#pragma once
// The asset files' bitmaps read by the tests themselves, as the oracle of what the game draws
// from them: uncompressed BMPs of 1, 4, 8, 24 or 32 bits a pixel, nothing of the program's decoder.
#include "platform/Color.h"
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct BmpFile {
    int width = 0, height = 0;
    std::vector<TColor> pixels; // top row first
    bool valid() const { return width > 0 && height > 0; }
    TColor at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }

    // The file `name` of the asset folder; nothing (not valid) when it is no such BMP.
    static BmpFile asset(const std::string &name) { return read(std::string(ZORAVEL_ASSETS_DIR) + "/" + name); }

    static BmpFile read(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> f{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return decode(f.data(), f.size());
    }

    // The `size` bytes at `d` as an uncompressed BMP of 1, 4, 8, 24 or 32 bits a pixel.
    static BmpFile decode(const uint8_t *d, size_t size)
    {
        const auto u16 = [&](size_t at) { return at + 2 <= size ? unsigned(d[at] | d[at + 1] << 8) : 0u; };
        const auto u32 = [&](size_t at) { return at + 4 <= size ? uint32_t(u16(at) | u16(at + 2) << 16) : 0u; };
        BmpFile b;
        if (size < 54 || d[0] != 'B' || d[1] != 'M' || u32(30) != 0)
            return b;
        const uint32_t offset = u32(10), header = u32(14);
        const int w = int(u32(18)), h = int(int32_t(u32(22))), bits = int(u16(28));
        if (w <= 0 || h == 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
            return b;
        const bool bottomUp = h > 0;
        const int rows = bottomUp ? h : -h;
        std::vector<TColor> palette;
        if (bits <= 8) {
            const uint32_t used = u32(46) ? u32(46) : 1u << bits;
            for (uint32_t i = 0; i < used; ++i) {
                const size_t at = 14 + header + 4 * i;
                if (at + 3 > size)
                    return b;
                palette.push_back(RGBColor(d[at + 2], d[at + 1], d[at]));
            }
        }
        const size_t stride = (size_t(w) * size_t(bits) + 31) / 32 * 4;
        if (offset + stride * size_t(rows) > size)
            return b;
        b.width = w;
        b.height = rows;
        for (int y = 0; y < rows; ++y) {
            const uint8_t *row = d + offset + stride * size_t(bottomUp ? rows - 1 - y : y);
            for (int x = 0; x < w; ++x) {
                if (bits >= 24) {
                    const uint8_t *px = row + size_t(x) * size_t(bits / 8);
                    b.pixels.push_back(RGBColor(px[2], px[1], px[0]));
                    continue;
                }
                const size_t bit = size_t(x) * size_t(bits);
                const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                b.pixels.push_back(index < palette.size() ? palette[index] : clBlack);
            }
        }
        return b;
    }
};
