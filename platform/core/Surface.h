#pragma once
#include "platform/core/Values.h"
#include <cstdint>
#include <vector>

namespace core {

// A block of 32-bit pixels, 0xAARRGGBB each, row after row without padding: the layout of an
// X image, a Windows DIB section and Qt's RGB32, so that a port presents it without converting.
// It holds Ratio() x Ratio() device pixels for each 1x pixel. An opaque surface keeps alpha at
// 0xFF; one with alpha (an icon) holds premultiplied colours.
class TPixelSurface {
public:
    TPixelSurface() = default;
    // A surface of w x h 1x pixels at `ratio`, filled with `fill` (0xAARRGGBB).
    TPixelSurface(int w, int h, int ratio, bool alpha = false, uint32_t fill = 0xFFFFFFFF);
    // One of device size dw x dh taken as it is; either side is cut to whole 1x pixels.
    static TPixelSurface FromDevice(int dw, int dh, int ratio, bool alpha, std::vector<uint32_t> pixels);

    int Width() const { return m_ratio ? m_dw / m_ratio : 0; } // 1x pixels
    int Height() const { return m_ratio ? m_dh / m_ratio : 0; }
    int DeviceWidth() const { return m_dw; }
    int DeviceHeight() const { return m_dh; }
    int Ratio() const { return m_ratio; }
    bool HasAlpha() const { return m_alpha; }
    bool Empty() const { return m_dw == 0 || m_dh == 0; }

    uint32_t *Row(int dy) { return m_pixels.data() + size_t(dy) * size_t(m_dw); }
    const uint32_t *Row(int dy) const { return m_pixels.data() + size_t(dy) * size_t(m_dw); }
    uint32_t At(int dx, int dy) const { return Row(dy)[dx]; }
    const std::vector<uint32_t> &Pixels() const { return m_pixels; }

    // The same pixels at a new size, the top-left kept and the new area filled with `fill`.
    void Resize(int w, int h, uint32_t fill = 0xFFFFFFFF);
    // An opaque surface of w x h 1x pixels at `ratio` in the same memory where it holds them;
    // its pixels are left as they come.
    void Reshape(int w, int h, int ratio);

private:
    int m_dw = 0, m_dh = 0, m_ratio = 1;
    bool m_alpha = false;
    std::vector<uint32_t> m_pixels;
};

// 00BBGGRR (a resolved TColor) as an opaque 0xAARRGGBB pixel, and back.
constexpr uint32_t PixelOf(TColor c)
{
    return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | uint32_t(GetBValue(c));
}
constexpr TColor ColorOf(uint32_t p)
{
    return RGBColor(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
}

} // namespace core
