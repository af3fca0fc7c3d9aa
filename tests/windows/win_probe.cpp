// What the density and icon tests ask of Windows itself, from outside the game:
//   win_probe dpi TITLE DPI      sends the top-level window titled TITLE a WM_DPICHANGED of DPI,
//                                as Windows does when the window moves to a monitor of that
//                                density, with the rectangle Windows would suggest (the window
//                                scaled by the change about its top-left corner)
//   win_probe icons EXE DIR      writes the images of EXE's first icon group, in its order, as
//                                DIR\N.img (their bytes as the resources hold them) and prints
//                                "N WIDTH HEIGHT BITS" for each
#include <windows.h>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

int dpiChanged(const wchar_t *title, unsigned dpi)
{
    HWND hwnd = FindWindowW(L"ZoravelWindow", title);
    if (!hwnd) {
        std::fprintf(stderr, "no window titled %ls\n", title);
        return 1;
    }
    using ForWindow = UINT(WINAPI *)(HWND);
    auto forWindow = reinterpret_cast<ForWindow>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    unsigned before = forWindow ? forWindow(hwnd) : 0;
    if (!before) {
        HDC screen = GetDC(nullptr);
        before = unsigned(GetDeviceCaps(screen, LOGPIXELSX));
        ReleaseDC(nullptr, screen);
    }
    RECT now{};
    GetWindowRect(hwnd, &now);
    const RECT suggested{now.left, now.top, now.left + MulDiv(now.right - now.left, int(dpi), int(before)),
                         now.top + MulDiv(now.bottom - now.top, int(dpi), int(before))};
    // The rectangle is passed by address. Whether or not the system copies it across the two
    // processes, it is at that address in both: memory of the same place in each.
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
    void *there = process ? VirtualAllocEx(process, nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE) : nullptr;
    void *here = there ? VirtualAlloc(there, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE) : nullptr;
    if (!there || here != there || !WriteProcessMemory(process, there, &suggested, sizeof suggested, nullptr)) {
        std::fprintf(stderr, "no room for the rectangle in both processes\n");
        return 1;
    }
    *static_cast<RECT *>(here) = suggested;
    DWORD_PTR result = 0;
    const bool sent = SendMessageTimeoutW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), LPARAM(here), SMTO_ABORTIFHUNG,
                                          5000, &result) != 0;
    std::printf("%u dpi to %u: suggested %ld,%ld %ldx%ld\n", before, dpi, suggested.left, suggested.top,
                suggested.right - suggested.left, suggested.bottom - suggested.top);
    CloseHandle(process);
    return sent ? 0 : 1;
}

#pragma pack(push, 2)
struct GroupEntry {
    BYTE Width, Height, Colours, Reserved;
    WORD Planes, Bits;
    DWORD Bytes;
    WORD Id;
};
struct GroupHeader {
    WORD Reserved, Type, Count;
};
#pragma pack(pop)

int icons(const wchar_t *exe, const std::wstring &dir)
{
    HMODULE module = LoadLibraryExW(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) {
        std::fprintf(stderr, "cannot open %ls\n", exe);
        return 1;
    }
    // The first group in the resources' order, which Explorer shows for the file.
    const wchar_t *first = nullptr;
    std::wstring firstName;
    EnumResourceNamesW(
        module, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR out) -> BOOL {
            auto *o = reinterpret_cast<std::wstring *>(out);
            *o = IS_INTRESOURCE(name) ? L"#" + std::to_wstring(uintptr_t(name)) : std::wstring(name);
            return FALSE;
        },
        LONG_PTR(&firstName));
    if (firstName.empty()) {
        std::fprintf(stderr, "no icon group\n");
        return 1;
    }
    first = firstName[0] == L'#' ? MAKEINTRESOURCEW(std::wcstoul(firstName.c_str() + 1, nullptr, 10)) : firstName.c_str();
    HRSRC group = FindResourceW(module, first, MAKEINTRESOURCEW(14));
    const auto *header = group ? static_cast<const GroupHeader *>(LockResource(LoadResource(module, group))) : nullptr;
    if (!header) {
        std::fprintf(stderr, "the icon group cannot be read\n");
        return 1;
    }
    const auto *entries = reinterpret_cast<const GroupEntry *>(header + 1);
    for (int i = 0; i < header->Count; ++i) {
        const GroupEntry &e = entries[i];
        HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(e.Id), MAKEINTRESOURCEW(3) /* RT_ICON */);
        const void *bytes = image ? LockResource(LoadResource(module, image)) : nullptr;
        const DWORD size = image ? SizeofResource(module, image) : 0;
        if (!bytes) {
            std::fprintf(stderr, "image %d of the group is missing\n", i + 1);
            return 1;
        }
        const std::wstring path = dir + L"\\" + std::to_wstring(i + 1) + L".img";
        FILE *f = _wfopen(path.c_str(), L"wb");
        if (!f || std::fwrite(bytes, 1, size, f) != size) {
            std::fprintf(stderr, "cannot write %ls\n", path.c_str());
            return 1;
        }
        std::fclose(f);
        std::printf("%d %d %d %d\n", i + 1, e.Width ? e.Width : 256, e.Height ? e.Height : 256, int(e.Bits));
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc == 4 && std::wcscmp(argv[1], L"dpi") == 0)
        return dpiChanged(argv[2], unsigned(std::wcstoul(argv[3], nullptr, 10)));
    if (argc == 4 && std::wcscmp(argv[1], L"icons") == 0)
        return icons(argv[2], argv[3]);
    std::fprintf(stderr, "usage: win_probe dpi TITLE DPI | icons EXE DIR\n");
    return 2;
}
