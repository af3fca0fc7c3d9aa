#pragma once
#include "platform/core/Surface.h"
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace core {

// The picture files of the program's resources, decoded without a toolkit: a BMP (1, 4, 8, 24
// or 32 bits a pixel) becomes an opaque surface, a PNG a surface with premultiplied alpha.
// `ratio` is the density the file was drawn for ("tick@2x.bmp": 2). Nothing for data that is
// not a picture of these kinds.
std::optional<TPixelSurface> DecodePicture(const uint8_t *data, size_t size, int ratio = 1);
// The device size of such a file from its header, without decoding it; false when it is none.
bool PictureSize(const uint8_t *data, size_t size, int &width, int &height);

// A raw deflate stream inflated into exactly `outSize` bytes at `out`; false when it is not one
// or is of another length.
bool Inflate(const uint8_t *data, size_t size, uint8_t *out, size_t outSize);

// The density a resource name says it is drawn for: "tick@2x.bmp" 2, "tick.bmp" 1.
int DensityOfName(std::string_view name);

} // namespace core
