#pragma once
#include "platform/core/Surface.h"
#include <vector>

// An icon: one picture in several sizes and colour depths, from which the window system takes
// the one it shows.
class TIcon {
public:
    // Adds one image of the icon; the later of two images of one size is the one handed to the
    // window system.
    void Add(core::TPixelSurface image) { m_images.push_back(std::move(image)); }
    bool Empty() const { return m_images.empty(); }
    const std::vector<core::TPixelSurface> &Images() const { return m_images; }

private:
    std::vector<core::TPixelSurface> m_images;
};
