#include "assets/AssetData.h"

// Every picture is embedded: nothing comes from elsewhere.
const TAssetFile *FetchedAssetFile(std::string_view)
{
    return nullptr;
}
