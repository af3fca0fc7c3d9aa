#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// An INI file by name. A bare name (no directory part) lives in the user's configuration
// directory (ConfigHome); a name with a directory is used as given.
// Reads never fail: an unreadable, oversized or missing file reads as empty. Every write
// writes, even a value the file already holds; writes are atomic (written beside the file and
// renamed over it), never replace a file that could not be read, and raise
// Exception("Unable to write to <name>") on any failure, leaving the old file as it was.
class TIniFile {
public:
    explicit TIniFile(const QString &fileName);
    QString FileName() const { return m_path; }

    QString ReadString(const QString &section, const QString &ident, const QString &def) const;
    int32_t ReadInteger(const QString &section, const QString &ident, int32_t def) const;
    void WriteInteger(const QString &section, const QString &ident, int32_t value);
    // Writes `update` of the value the file holds at the moment of writing (read as
    // ReadInteger reads it), within the same replacement of the file: another process's write
    // cannot come between the two.
    void UpdateInteger(const QString &section, const QString &ident, int32_t def,
                       const std::function<int32_t(int32_t stored)> &update);

    // The user's configuration directory: $XDG_CONFIG_HOME when it is an absolute path (a
    // relative one is invalid and ignored), else .config in the home directory, which is $HOME
    // or, without one, the home of the user's password entry.
    static QString ConfigHome();

    // Files larger than this are not settings files: they read as empty and are never rewritten.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

private:
    std::optional<QByteArray> readValue(const QString &section, const QString &ident) const;
    void edit(const std::function<QByteArray(const QByteArray &old)> &change);
    QString m_name; // as given: the error message names it so
    QString m_path; // where it lives
};
