#include "platform/Bitmap.h"
#include "platform/Density.h"
#include <utility>

TBitmap::TBitmap() : m_surface(0, 0, PictureDensity()) {}

TBitmap::TBitmap(core::TPixelSurface surface)
{
    if (surface.HasAlpha()) {
        // Over white, as an opaque copy of it would show.
        core::TPixelSurface opaque(surface.Width(), surface.Height(), surface.Ratio());
        core::TPixelCanvas(&opaque).Draw(0, 0, surface);
        surface = std::move(opaque);
    }
    m_surface = std::move(surface);
}

TBitmap::TBitmap(const TBitmap &other) : m_surface(other.m_surface) {}

TBitmap &TBitmap::operator=(const TBitmap &other)
{
    if (this != &other)
        m_surface = other.m_surface; // the canvas, if any, draws on the new pixels
    return *this;
}

TBitmap::TBitmap(TBitmap &&other) noexcept : m_surface(std::exchange(other.m_surface, core::TPixelSurface())) {}

TBitmap &TBitmap::operator=(TBitmap &&other) noexcept
{
    if (this != &other)
        m_surface = std::exchange(other.m_surface, core::TPixelSurface()); // the canvas, if any, draws on them
    return *this;
}

void TBitmap::SetSize(int w, int h)
{
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == Width() && h == Height())
        return;
    m_surface.Resize(w, h);
}

TCanvas &TBitmap::Canvas()
{
    if (!m_canvas)
        m_canvas = std::make_unique<TCanvas>(&m_surface);
    return *m_canvas;
}
