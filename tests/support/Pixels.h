#pragma once
// Pixels as the tests compare them: a grid of colours at 1x, taken from a surface, or read from
// one of the program's BMP files by the tests' own reader (BmpFile.h), so that an expected
// picture never comes from the program's decoder.
#include "assets/AssetData.h"
#include "platform/core/Surface.h"
#include "tests/support/BmpFile.h"
#include <cstdint>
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

// The embedded BMP file `name` (empty when it is missing or of a kind the reader does not read).
inline Pixels bmpAsset(const char *name)
{
    const TAssetFile *f = FindAssetFile(name);
    const BmpFile b = f ? BmpFile::decode(f->Data, f->Size) : BmpFile{};
    if (!b.valid())
        return {};
    Pixels p;
    p.width = b.width;
    p.height = b.height;
    p.colors = b.pixels;
    return p;
}
