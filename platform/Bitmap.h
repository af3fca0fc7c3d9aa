#pragma once
#include "platform/Canvas.h"
#include "platform/core/Surface.h"
#include <memory>

// An opaque bitmap with a drawing surface of its own. Its size is in 1x pixels; it holds
// PixelRatio() x PixelRatio() device pixels for each of them, and its canvas draws in 1x
// coordinates.
class TBitmap {
public:
    TBitmap(); // of the pictures' density (PictureDensity)
    explicit TBitmap(core::TPixelSurface surface); // made opaque
    TBitmap(const TBitmap &other);
    TBitmap &operator=(const TBitmap &other);
    // The pixels taken over, not copied; the other is left empty.
    TBitmap(TBitmap &&other) noexcept;
    TBitmap &operator=(TBitmap &&other) noexcept;

    int Width() const { return m_surface.Width(); }
    int Height() const { return m_surface.Height(); }
    int PixelRatio() const { return m_surface.Ratio(); }
    void SetWidth(int w) { SetSize(w, Height()); }
    void SetHeight(int h) { SetSize(Width(), h); }
    void SetSize(int w, int h); // keeps the top-left content, new area white
    bool Empty() const { return m_surface.Empty(); }
    TCanvas &Canvas();
    const core::TPixelSurface &Surface() const { return m_surface; }

private:
    core::TPixelSurface m_surface;
    std::unique_ptr<TCanvas> m_canvas;
};
