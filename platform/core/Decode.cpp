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
    return data && size >= 8 && size <= size_t(INT_MAX) && (isPng(data) || isBmp(data));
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
    int w = 0, h = 0, channels = 0;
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
