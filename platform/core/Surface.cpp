/*
 * Creates and resizes the pixel block, keeping its length equal to device width times device
 * height, which row addressing depends on. Negative sides become 0 and ratios below 1 become 1.
 */
#include "platform/core/Surface.h"
#include <algorithm>

namespace core {

TPixelSurface::TPixelSurface(int w, int h, int ratio, bool alpha, uint32_t fill)
    : m_ratio(std::max(ratio, 1)), m_alpha(alpha)
{
    m_dw = std::max(w, 0) * m_ratio;
    m_dh = std::max(h, 0) * m_ratio;
    m_pixels.assign(size_t(m_dw) * size_t(m_dh), fill);
}

TPixelSurface TPixelSurface::FromDevice(int dw, int dh, int ratio, bool alpha, std::vector<uint32_t> pixels)
{
    TPixelSurface s;
    s.m_ratio = std::max(ratio, 1);
    s.m_alpha = alpha;
    // Too few pixels for the stated size give an empty surface, which keeps the ratio and alpha
    // flag; surplus ones are trimmed below.
    if (dw <= 0 || dh <= 0 || pixels.size() < size_t(dw) * size_t(dh))
        return s;
    s.m_dw = dw;
    s.m_dh = dh;
    s.m_pixels = std::move(pixels);
    s.m_pixels.resize(size_t(dw) * size_t(dh));
    return s;
}

void TPixelSurface::Reshape(int w, int h, int ratio)
{
    m_ratio = std::max(ratio, 1);
    m_alpha = false;
    m_dw = std::max(w, 0) * m_ratio;
    m_dh = std::max(h, 0) * m_ratio;
    m_pixels.resize(size_t(m_dw) * size_t(m_dh));
}

void TPixelSurface::Resize(int w, int h, uint32_t fill)
{
    const int dw = std::max(w, 0) * m_ratio, dh = std::max(h, 0) * m_ratio;
    std::vector<uint32_t> next(size_t(dw) * size_t(dh), fill);
    for (int y = 0; y < std::min(dh, m_dh); ++y)
        std::copy_n(Row(y), std::min(dw, m_dw), next.data() + size_t(y) * size_t(dw));
    // Row() uses the old m_dw, so the members change only after the rows are copied.
    m_pixels = std::move(next);
    m_dw = dw;
    m_dh = dh;
}

} // namespace core
