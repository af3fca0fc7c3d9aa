#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// An INI file by name. A bare name (no directory part) lives in the settings directory (the
// port's, Port().SettingsDirectory()); a name with a directory is used as given. Names,
// sections, keys and values are UTF-8.
// Reads never fail: an unreadable, oversized or missing file reads as empty. Every write
// writes, even a value the file already holds; writes are atomic (written beside the file and
// renamed over it), never replace a file that could not be read, and raise
// Exception("Unable to write to <name>") on any failure, leaving the old file as it was.
class TIniFile {
public:
    explicit TIniFile(std::string fileName);
    std::string FileName() const { return m_path; }

    std::string ReadString(std::string_view section, std::string_view ident, std::string_view def) const;
    int32_t ReadInteger(std::string_view section, std::string_view ident, int32_t def) const;
    void WriteInteger(std::string_view section, std::string_view ident, int32_t value);
    // Writes `update` of the value the file holds at the moment of writing (read as
    // ReadInteger reads it), within the same replacement of the file: another process's write
    // cannot come between the two.
    void UpdateInteger(std::string_view section, std::string_view ident, int32_t def,
                       const std::function<int32_t(int32_t stored)> &update);

    // The user's configuration directory: $XDG_CONFIG_HOME when it is an absolute path (a
    // relative one is invalid and ignored), else .config in the home directory, which is $HOME
    // or, without one, the home of the user's password entry. The settings directory of the
    // ports on POSIX systems.
    static std::string ConfigHome();

    // Files larger than this are not settings files: they read as empty and are never rewritten.
    static constexpr int64_t MaxFileSize = 16 * 1024 * 1024;

private:
    std::optional<std::string> readValue(std::string_view section, std::string_view ident) const;
    void edit(const std::function<std::string(const std::string &old)> &change);
    std::string m_name; // as given: the error message names it so
    std::string m_path; // where it lives
};
