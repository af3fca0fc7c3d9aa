// The settings file's reads and saves on Windows: the same rules as elsewhere, with the file
// system's own calls (wide paths, a write-through replace).
#include "platform/AtomicFile.h"
#include "platform/FileSuffix.h"
#include <algorithm>
#include <cwctype>

#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Shell.h"

namespace {

// The UTF-8 of the settings' paths and the UTF-16 of the W functions (here, so that the null
// port's build on Windows links no window system).
std::wstring wideOf(const std::string &utf8)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

bool isDirectory(const std::wstring &path)
{
    const DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring parentOf(const std::wstring &path)
{
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return L".";
    if (slash == 0 || (slash == 2 && path[1] == L':'))
        return path.substr(0, slash + 1); // a root stays a root
    return path.substr(0, slash);
}

bool makeDirectories(const std::wstring &dir)
{
    if (isDirectory(dir))
        return true;
    const std::wstring parent = parentOf(dir);
    if (parent != dir && parent.size() < dir.size() && !makeDirectories(parent))
        return false;
    return CreateDirectoryW(dir.c_str(), nullptr) || (GetLastError() == ERROR_ALREADY_EXISTS && isDirectory(dir));
}

// The file a save replaces, made absolute.
std::wstring targetOf(const std::wstring &path)
{
    const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return path;
    std::wstring out(n, L'\0');
    const DWORD m = GetFullPathNameW(path.c_str(), n, out.data(), nullptr);
    out.resize(m < n ? m : 0);
    return out.empty() ? path : out;
}

// Another copy of the game saving into the same folder holds this a few milliseconds; one that
// hangs must not stop the save, which then goes on without it.
class TFolderLock {
public:
    explicit TFolderLock(const std::wstring &dir)
    {
        std::wstring name = L"Local\\Zoravel.save.";
        for (wchar_t c : dir)
            name += (c == L'\\' || c == L'/' || c == L':') ? L'_' : wchar_t(std::towlower(wint_t(c)));
        m_mutex = CreateMutexW(nullptr, FALSE, name.c_str());
        if (m_mutex) {
            const DWORD r = WaitForSingleObject(m_mutex, 2000);
            m_held = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
        }
    }
    ~TFolderLock()
    {
        if (m_held)
            ReleaseMutex(m_mutex);
        if (m_mutex)
            CloseHandle(m_mutex);
    }
    TFolderLock(const TFolderLock &) = delete;
    TFolderLock &operator=(const TFolderLock &) = delete;

private:
    HANDLE m_mutex = nullptr;
    bool m_held = false;
};

bool writeAll(HANDLE file, const std::string &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        const DWORD piece = DWORD(std::min<size_t>(bytes.size() - done, 1u << 20));
        if (!WriteFile(file, bytes.data() + done, piece, &n, nullptr) || n == 0)
            return false;
        done += n;
    }
    return true;
}

bool exists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool sameFolder(const std::wstring &a, const std::wstring &b)
{
    std::wstring x = targetOf(a), y = targetOf(b);
    while (x.size() > 3 && (x.back() == L'\\' || x.back() == L'/'))
        x.pop_back();
    while (y.size() > 3 && (y.back() == L'\\' || y.back() == L'/'))
        y.pop_back();
    return CompareStringOrdinal(x.c_str(), int(x.size()), y.c_str(), int(y.size()), TRUE) == CSTR_EQUAL;
}

// A bare file name resolved to the Windows directory once, and older copies of the game kept
// their settings there. A settings file missing from the roaming application data folder is
// taken over from there, once: copied, so that every byte stays, and the old file is left as it
// was. Returns the old file's path when the copy could not be made (it is then read in place).
std::wstring adoptOld(const std::wstring &target)
{
    if (exists(target))
        return {};
    const std::wstring folder = RoamingAppData(false);
    if (folder.empty() || !sameFolder(parentOf(target), folder))
        return {};
    wchar_t windows[MAX_PATH];
    const UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return {};
    const size_t slash = target.find_last_of(L"\\/");
    const std::wstring old = std::wstring(windows, n) + L'\\' + target.substr(slash + 1);
    if (!exists(old) || CopyFileW(old.c_str(), target.c_str(), TRUE) || exists(target))
        return {};
    return old;
}

} // namespace

namespace {

std::optional<std::string> readFile(const std::wstring &path, int64_t maxSize)
{
    // Only a file on a disk: no folder, pipe or device.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<std::string> out;
    LARGE_INTEGER size{};
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && size.QuadPart <= maxSize) {
        std::string bytes;
        bytes.reserve(size_t(size.QuadPart));
        bool failed = false;
        char piece[64 * 1024];
        while (int64_t(bytes.size()) <= maxSize) {
            DWORD n = 0;
            if (!ReadFile(file, piece, sizeof piece, &n, nullptr)) {
                failed = true;
                break;
            }
            if (n == 0)
                break;
            bytes.append(piece, n);
        }
        if (!failed && int64_t(bytes.size()) <= maxSize)
            out = std::move(bytes);
    }
    CloseHandle(file);
    return out;
}

} // namespace

std::optional<std::string> AtomicFile::Read(const std::string &path, int64_t maxSize)
{
    const std::wstring wide = wideOf(path);
    const std::wstring old = adoptOld(targetOf(wide));
    return readFile(old.empty() ? wide : old, maxSize);
}

bool AtomicFile::Edit(const std::string &path, int64_t maxSize, const std::function<std::string(const std::string &)> &edit)
{
    const std::wstring target = targetOf(wideOf(path));
    const std::wstring dir = parentOf(target);
    if (!makeDirectories(dir))
        return false;
    const TFolderLock lock(dir);

    // Read under the lock: what another copy stored a moment ago is part of the old bytes.
    std::string old;
    const std::wstring oldFile = adoptOld(target);
    const std::wstring source = oldFile.empty() ? target : oldFile;
    const DWORD attributes = GetFileAttributesW(source.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        const auto bytes = readFile(source, maxSize);
        if (!bytes)
            return false; // never replace what could not be read: its content would be lost
        old = *bytes;
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
        return false;
    }
    const std::string bytes = edit(old);

    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = target + L'.' + wideOf(RandomFileSuffix());
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool written = writeAll(file, bytes) && FlushFileBuffers(file);
    const bool closed = CloseHandle(file);
    if (!written || !closed ||
        !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str()); // the old file stays as it was
        return false;
    }
    return true;
}
