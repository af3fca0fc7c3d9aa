// Binary PPM (P6, 8 bits) in and out, for the oracles that compare Wine's screenshots with the
// Linux rendering.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace ppm {

// Pixels lie row by row from the top, so at(10, 2) with W = 240 reads P[490]. The caller keeps x
// and y inside the size.
struct Rgb {
    int W = 0, H = 0;
    std::vector<uint32_t> P; // 0xRRGGBB
    uint32_t at(int x, int y) const { return P[size_t(y * W + x)]; }
};

inline bool read(const char *path, Rgb &g)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max = 0;
    in >> magic >> g.W >> g.H >> max;
    // Takes the single whitespace byte that ends the header; left in, it would shift every colour
    // byte by one.
    in.get();
    if (!in || magic != "P6" || max != 255 || g.W <= 0 || g.H <= 0)
        return false;
    std::vector<unsigned char> rgb(size_t(g.W) * size_t(g.H) * 3);
    in.read(reinterpret_cast<char *>(rgb.data()), std::streamsize(rgb.size()));
    if (!in)
        return false;
    // P is replaced only once the whole raster has been read, but W and H are already overwritten
    // when read returns false.
    g.P.clear();
    for (size_t i = 0; i < rgb.size(); i += 3)
        g.P.push_back(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
    return true;
}

inline void write(const char *path, const Rgb &g)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << g.W << ' ' << g.H << "\n255\n";
    for (uint32_t p : g.P)
        out.put(char(p >> 16)).put(char(p >> 8 & 0xFF)).put(char(p & 0xFF));
}

} // namespace ppm
