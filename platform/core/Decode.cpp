/*
 * Turns BMP and PNG data in memory into pixel surfaces, and inflates raw deflate data.
 * DecodePicture checks the signature, then offers a BMP to the palette reader; what that declines,
 * and every PNG, goes through stb as RGBA bytes that are repacked into 0xAARRGGBB. PictureSize
 * passes the same signature check but asks stb for the header alone. Failure comes back as an
 * empty optional or false, with the caller's width and height left untouched.
 */
#include "platform/core/Decode.h"
#include "platform/core/Blend.h"
#include <climits>
#include <memory>
#include <vector>

// The decoders of the two formats the resources use, compiled here alone.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include <stb/stb_image.h>

namespace core {

namespace {

bool isPng(const uint8_t *data) { return data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G'; }
bool isBmp(const uint8_t *data) { return data[0] == 'B' && data[1] == 'M'; }
bool readable(const uint8_t *data, size_t size)
{
    // The size is tested before the signature bytes are read; the upper limit is there because stb
    // takes lengths as int.
    return data && size >= 8 && size <= size_t(INT_MAX) && (isPng(data) || isBmp(data));
}

uint32_t read32(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// The resources' own kind of BMP, read straight into opaque pixels: uncompressed, 4 or 8 bits
// a pixel through a palette. stb goes through a copy of four bytes a pixel, which for the 2x
// splash banner cost 1.9 ms of the splash's first paint. Anything else is left to stb.
std::optional<TPixelSurface> decodePaletteBmp(const uint8_t *data, size_t size, int ratio)
{
    // 54 bytes are the file header (14) and the 40-byte info header, so every fixed field read
    // below lies inside the data.
    if (size < 54 || read32(data + 14) != 40 || read32(data + 30) != 0 || (data[26] | data[27] << 8) != 1)
        return std::nullopt;
    const int bits = data[28] | data[29] << 8;
    if (bits != 4 && bits != 8)
        return std::nullopt;
    const int32_t w = int32_t(read32(data + 18)), h = int32_t(read32(data + 22));
    const uint32_t offset = read32(data + 10);
    uint32_t colours = read32(data + 46);
    // A count of 0 means the full palette: 16 entries at 4 bits, 256 at 8.
    if (colours == 0)
        colours = 1u << bits;
    // The side limit keeps -h and the size products below in range, and the colour limit keeps the
    // palette array from overrunning.
    if (w <= 0 || w > 0x4000 || h == 0 || h < -0x4000 || h > 0x4000 || colours > (1u << bits))
        return std::nullopt;
    const int rows = h < 0 ? -h : h;
    // Rows are padded to 4 bytes: 5 pixels at 4 bits are 20 bits, (20 + 31) / 32 * 4 = 4 bytes.
    const size_t stride = (size_t(w) * size_t(bits) + 31) / 32 * 4;
    // The order matters: offset is known not to exceed size before the unsigned subtraction, and
    // dividing by the stride avoids a product that could overflow.
    if (size_t(54) + 4 * size_t(colours) > offset || offset > size || (size - offset) / stride < size_t(rows))
        return std::nullopt;
    uint32_t palette[256];
    for (uint32_t i = 0; i < colours; ++i) {
        const uint8_t *c = data + 54 + 4 * i;
        palette[i] = 0xFF000000u | uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
    }
    std::vector<uint32_t> pixels(size_t(w) * size_t(rows));
    for (int y = 0; y < rows; ++y) {
        // A positive height stores the bottom row first, a negative one the top row first; the
        // output is top-down either way.
        const uint8_t *in = data + offset + stride * size_t(h < 0 ? y : rows - 1 - y);
        uint32_t *out = pixels.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            // At 4 bits the high half of a byte is the left pixel, so x = 3 takes the low half of
            // byte 1.
            const uint32_t i = bits == 8 ? in[x] : (x & 1 ? in[x / 2] & 0x0F : in[x / 2] >> 4);
            // An index past the palette gives the whole file up to stb instead of reading an unset
            // entry.
            if (i >= colours)
                return std::nullopt;
            out[x] = palette[i];
        }
    }
    return TPixelSurface::FromDevice(w, rows, ratio, false, std::move(pixels));
}

} // namespace

bool PictureSize(const uint8_t *data, size_t size, int &width, int &height)
{
    int w = 0, h = 0, channels = 0;
    if (!readable(data, size) || !stbi_info_from_memory(data, int(size), &w, &h, &channels) || w <= 0 || h <= 0)
        return false;
    width = w;
    height = h;
    return true;
}

std::optional<TPixelSurface> DecodePicture(const uint8_t *data, size_t size, int ratio)
{
    if (!readable(data, size))
        return std::nullopt;
    const bool png = isPng(data);
    if (!png)
        if (auto pixels = decodePaletteBmp(data, size, ratio))
            return pixels;
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb deliver four bytes a pixel whatever the file holds, which the
    // loop below relies on.
    std::unique_ptr<stbi_uc, void (*)(void *)> rgba(stbi_load_from_memory(data, int(size), &w, &h, &channels, 4),
                                                    stbi_image_free);
    if (!rgba || w <= 0 || h <= 0)
        return std::nullopt;
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (size_t i = 0; i < pixels.size(); ++i) {
        const stbi_uc *p = rgba.get() + 4 * i;
        const uint32_t argb = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        pixels[i] = png ? Premultiply(argb) : (argb | 0xFF000000u);
    }
    return TPixelSurface::FromDevice(w, h, ratio, png, std::move(pixels));
}

bool Inflate(const uint8_t *data, size_t size, uint8_t *out, size_t outSize)
{
    if (!data || !out || size > size_t(INT_MAX) || outSize > size_t(INT_MAX))
        return false;
    // The reader looks a little past the stream's end and fails a stream that ends at the
    // buffer's: a few zero bytes go after it.
    std::vector<char> in(reinterpret_cast<const char *>(data), reinterpret_cast<const char *>(data) + size);
    in.resize(size + 8, 0);
    const int n = stbi_zlib_decode_noheader_buffer(reinterpret_cast<char *>(out), int(outSize), in.data(), int(in.size()));
    // A stream that inflates to fewer bytes than asked for is a failure too, though `out` has been
    // written by then.
    return n >= 0 && size_t(n) == outSize;
}

int DensityOfName(std::string_view name)
{
    const size_t slash = name.find_last_of('/');
    const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const size_t at = base.rfind('@');
    if (at == std::string_view::npos || at + 2 >= base.size() || base[at + 2] != 'x')
        return 1;
    const char d = base[at + 1];
    return d >= '1' && d <= '9' ? d - '0' : 1;
}

} // namespace core
