#pragma once
#include <cstddef>
#include <string_view>

// The files of assets/ as the build embeds them, by file name.
struct TAssetFile {
    const char *Name;
    const unsigned char *Data;
    size_t Size;
    // Not 0: Data is the file deflated (a raw deflate stream), of this many bytes inflated.
    size_t Inflated = 0;
};
extern const TAssetFile AssetFiles[];
extern const size_t AssetFileCount;

// The embedded file `name` (inflated at its first lookup and kept), else the fetched one, or
// nothing.
const TAssetFile *FindAssetFile(std::string_view name);
// The file `name` that the program did not embed but was handed at start, or nothing.
const TAssetFile *FetchedAssetFile(std::string_view name);
