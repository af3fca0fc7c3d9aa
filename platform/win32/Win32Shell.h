#pragma once
// The roaming application data folder, asked of shell32, which is loaded from the system's folder
// at the first call: the game imports only what its splash needs, and Wine maps shell32 with
// shlwapi, shcore and COM.
#include "platform/win32/Win32Api.h"
#include <string>

// %APPDATA%, made if missing when `create`; empty where it cannot be had.
inline std::wstring RoamingAppData(bool create)
{
    using GetPath = HRESULT(WINAPI *)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR *);
    using Free = void(WINAPI *)(LPVOID);
    const auto function = [](const wchar_t *dll, const char *name) {
        HMODULE module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return module ? reinterpret_cast<void *>(GetProcAddress(module, name)) : nullptr;
    };
    // Its answer is COM's memory, freed by COM's allocator.
    static const auto getPath = reinterpret_cast<GetPath>(function(L"shell32.dll", "SHGetKnownFolderPath"));
    static const auto release = reinterpret_cast<Free>(function(L"ole32.dll", "CoTaskMemFree"));
    if (!getPath || !release)
        return {};
    PWSTR path = nullptr;
    std::wstring out;
    if (SUCCEEDED(getPath(FOLDERID_RoamingAppData, create ? DWORD(KF_FLAG_CREATE) : 0, nullptr, &path)) && path)
        out = path;
    release(path);
    return out;
}
