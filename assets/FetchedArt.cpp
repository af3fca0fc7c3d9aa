#include "assets/AssetData.h"
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The dense pictures that the page fetched for its screen, laid in art/ of the program's
// in-memory files before it started. Read once each and kept for the run.
const TAssetFile *FetchedAssetFile(std::string_view name)
{
    struct TFile {
        std::vector<unsigned char> Bytes;
        TAssetFile File{};
    };
    static std::map<std::string, TFile, std::less<>> files;
    if (auto it = files.find(name); it != files.end())
        return it->second.Bytes.empty() ? nullptr : &it->second.File;
    TFile &f = files[std::string(name)];
    if (name.find('/') == std::string_view::npos) {
        if (std::FILE *in = std::fopen(("/art/" + std::string(name)).c_str(), "rb")) {
            unsigned char chunk[4096];
            for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;)
                f.Bytes.insert(f.Bytes.end(), chunk, chunk + n);
            std::fclose(in);
        }
    }
    if (f.Bytes.empty())
        return nullptr;
    f.File = {files.find(name)->first.c_str(), f.Bytes.data(), f.Bytes.size()};
    return &f.File;
}
