#pragma once
#include "platform/Canvas.h"
#include <QImage>
#include <memory>

// An opaque bitmap with a drawing surface of its own. Its size is in 1x pixels; it holds
// PixelRatio() x PixelRatio() device pixels for each of them, and its canvas draws in 1x
// coordinates.
class TBitmap {
public:
    TBitmap(); // of the pictures' density (PictureDensity)
    explicit TBitmap(const QImage &image); // of the image's own device pixel ratio
    TBitmap(const TBitmap &other);
    TBitmap &operator=(const TBitmap &other);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int PixelRatio() const { return m_ratio; }
    void SetWidth(int w) { SetSize(w, Height()); }
    void SetHeight(int h) { SetSize(Width(), h); }
    void SetSize(int w, int h); // keeps the top-left content, new area white
    bool Empty() const { return m_width == 0 || m_height == 0; }
    TCanvas &Canvas();
    const QImage &Image() const { return m_image; } // device pixels, with their ratio

private:
    QImage m_image; // null while either side is 0
    int m_width = 0;
    int m_height = 0;
    int m_ratio = 1;
    std::unique_ptr<TCanvas> m_canvas;
};
