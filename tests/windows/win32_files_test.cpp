// The settings file on Windows, under Wine: reads that never fail, saves that replace the file
// whole and keep its other bytes, that never replace a file they could not read, and the error
// of the layer's INI file when a save fails; an older copy's file in the Windows directory taken
// over into the roaming application data folder once, and left as it was.
#include "platform/AtomicFile.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "tests/support/PlainCheck.h"
#include <filesystem>
#include <fstream>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const fs::path &p, const std::string &bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

fs::path knownFolder(const KNOWNFOLDERID &id)
{
    PWSTR path = nullptr;
    fs::path out;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path)))
        out = path;
    CoTaskMemFree(path);
    return out;
}

fs::path windowsDirectory()
{
    wchar_t buf[MAX_PATH];
    const UINT n = GetWindowsDirectoryW(buf, MAX_PATH);
    return fs::path(std::wstring(buf, n));
}

// The files beside `p` whose names begin with its own: what a failed save would leave.
int besides(const fs::path &p)
{
    int n = 0;
    for (const auto &e : fs::directory_iterator(p.parent_path()))
        if (e.path() != p && e.path().filename().string().rfind(p.filename().string(), 0) == 0)
            ++n;
    return n;
}

void readsAndSaves(const fs::path &dir)
{
    checkContext = "reads and saves";
    const fs::path file = dir / "deep" / "er" / "Zoravel.Ini";
    expectTrue(!AtomicFile::Read(file.string(), 1024), "a missing file reads as nothing");
    expectTrue(!AtomicFile::Read(dir.string(), 1024), "a folder reads as nothing");
    std::string seen = "unset";
    const bool made = AtomicFile::Edit(file.string(), 1024, [&](const std::string &old) {
        seen = old;
        return std::string("[Time]\r\nBest=12\r\n");
    });
    expectTrue(made, "a save makes the missing folders and the file");
    expectEqual(seen, std::string(), "the old bytes of a missing file");
    expectEqual(slurp(file), std::string("[Time]\r\nBest=12\r\n"), "the bytes saved");
    const auto again = AtomicFile::Read(file.string(), 1024);
    expectEqual(again.value_or("none"), std::string("[Time]\r\nBest=12\r\n"), "read back");
    expectTrue(!AtomicFile::Read(file.string(), 4), "a file larger than the limit reads as nothing");
    expectTrue(!AtomicFile::Edit(file.string(), 4, [](const std::string &) { return std::string("x"); }),
               "a file larger than the limit is not replaced");
    expectEqual(slurp(file), std::string("[Time]\r\nBest=12\r\n"), "the oversized file as it was");

    // A file that another program holds without sharing cannot be read: it stays as it was.
    HANDLE held = CreateFileW(file.wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    expectTrue(held != INVALID_HANDLE_VALUE, "the file held by another");
    expectTrue(!AtomicFile::Edit(file.string(), 1024, [](const std::string &) { return std::string("lost"); }),
               "a file that cannot be read is not replaced");
    CloseHandle(held);
    expectEqual(slurp(file), std::string("[Time]\r\nBest=12\r\n"), "the held file as it was");
    expectEqual(besides(file), 0, "nothing left beside the file");

    // Through the layer: every other byte kept, and a failed save is the game's error.
    put(file, "; a note\r\n[Other]\r\nKept=yes\r\n[Time]\r\nBest=12\r\n");
    TIniFile ini(file.string());
    expectEqual(ini.ReadInteger("Time", "Best", 999), 12, "the value read");
    ini.WriteInteger("Time", "Best", 7);
    expectEqual(slurp(file), std::string("; a note\r\n[Other]\r\nKept=yes\r\n[Time]\r\nBest=7\r\n"),
                "a save changes the one value");
    const fs::path blocked = dir / "blocked";
    fs::create_directories(blocked / "Zoravel.Ini"); // a folder where the file would be
    std::string error = "none";
    try {
        TIniFile((blocked / "Zoravel.Ini").string()).WriteInteger("Time", "Best", 1);
    } catch (const Exception &e) {
        error = e.Message;
    }
    expectEqual(error, "Unable to write to " + (blocked / "Zoravel.Ini").string(), "the failed save's error");
}

void olderCopy()
{
    checkContext = "an older copy's file";
    // A name of this run's own, so that no player's settings are touched.
    const std::string name = "Zoravel files test " + std::to_string(GetCurrentProcessId()) + ".Ini";
    const fs::path roaming = knownFolder(FOLDERID_RoamingAppData) / name, old = windowsDirectory() / name;
    const std::string oldBytes = "[Other]\r\nKept=yes\r\n[Time]\r\nBest=900\r\n";
    put(old, oldBytes);
    expectEqual(AtomicFile::Read(roaming.string(), 1024).value_or("none"), oldBytes, "read from the Windows directory");
    expectEqual(slurp(roaming), oldBytes, "taken over into the roaming folder");
    expectTrue(AtomicFile::Edit(roaming.string(), 1024, [](const std::string &o) { return o + "Last=1\r\n"; }),
               "saved");
    expectEqual(slurp(roaming), oldBytes + "Last=1\r\n", "the save goes to the roaming folder");
    expectEqual(slurp(old), oldBytes, "the old file as it was");
    // Once there, the roaming folder's file is the one, even when it is gone again later.
    put(old, "[Time]\r\nBest=5\r\n");
    expectEqual(AtomicFile::Read(roaming.string(), 1024).value_or("none"), oldBytes + "Last=1\r\n",
                "the roaming folder's file wins");
    // Elsewhere, a missing file is missing: the Windows directory is looked at for the roaming folder only.
    const fs::path elsewhere = fs::temp_directory_path() / name;
    fs::remove(elsewhere);
    expectTrue(!AtomicFile::Read(elsewhere.string(), 1024), "no other folder takes the old file over");
    fs::remove(roaming);
    fs::remove(old);
}

} // namespace

int main()
{
    const fs::path dir = fs::temp_directory_path() / ("zoravel-files-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(dir);
    readsAndSaves(dir);
    olderCopy();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return failures ? 1 : 0;
}
