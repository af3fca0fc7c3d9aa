#include "assets/Assets.h"
#include "assets/AssetData.h"
#include "platform/Density.h"
#include "platform/core/Decode.h"
#include <map>
#include <optional>
#include <string>
#include <vector>

const TAssetFile *FindAssetFile(std::string_view name)
{
    for (size_t i = 0; i < AssetFileCount; ++i) {
        const TAssetFile &f = AssetFiles[i];
        if (name != f.Name)
            continue;
        if (!f.Inflated)
            return &f;
        struct TFile {
            std::vector<unsigned char> Bytes;
            TAssetFile File{};
        };
        static std::map<std::string, TFile, std::less<>> inflated;
        auto it = inflated.find(name);
        if (it == inflated.end()) {
            it = inflated.emplace(std::string(name), TFile{}).first;
            std::vector<unsigned char> bytes(f.Inflated);
            if (core::Inflate(f.Data, f.Size, bytes.data(), bytes.size()))
                it->second.Bytes = std::move(bytes);
            it->second.File = {f.Name, it->second.Bytes.data(), it->second.Bytes.size()};
        }
        return it->second.Bytes.empty() ? nullptr : &it->second.File;
    }
    return FetchedAssetFile(name);
}

namespace {

// "tick.bmp" at 2 is "tick@2x.bmp".
std::string denseName(std::string_view name, int density)
{
    const size_t dot = name.rfind('.');
    const size_t at = dot == std::string_view::npos ? name.size() : dot;
    return std::string(name.substr(0, at)) + "@" + std::to_string(density) + "x" + std::string(name.substr(at));
}

std::optional<core::TPixelSurface> decode(std::string_view name, int density)
{
    const TAssetFile *f = FindAssetFile(name);
    return f ? core::DecodePicture(f->Data, f->Size, density) : std::nullopt;
}

} // namespace

TPicture AssetPicture(const char *name)
{
    // Loaded once, at the density fixed for the run: the pictures of a window are drawn on
    // one screen, and the check board's cells and marks are copied pixel for pixel between
    // bitmaps, which therefore share one density. Decoded at their first use: a window is
    // made with its pictures' sizes alone.
    const TPicture::Kind kind = std::string_view(name).ends_with(".bmp") ? TPicture::BitmapKind : TPicture::IconKind;
    const int density = PictureDensity();
    TPicture p;
    if (density > 1)
        if (const TAssetFile *f = FindAssetFile(denseName(name, density)); f && p.SetEncoded(kind, f->Data, f->Size, density))
            return p;
    if (const TAssetFile *f = FindAssetFile(name))
        p.SetEncoded(kind, f->Data, f->Size, 1);
    return p;
}

TIcon AssetIcon(std::initializer_list<const char *> names)
{
    TIcon icon;
    for (const char *name : names)
        if (auto pixels = decode(name, 1))
            icon.Add(std::move(*pixels));
    return icon;
}
