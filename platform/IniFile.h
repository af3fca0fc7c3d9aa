#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// The settings file: INI text read and edited as bytes, so that a save changes nothing but the
// one value it writes. Everything here needs QtCore only (the fuzz build links nothing else).

namespace IniText {

// The value of `key` in the first section named `section` (both matched without regard to
// ASCII case, whitespace around them ignored), trimmed and with one pair of matching
// surrounding quotes removed. A key line without "=" has the empty value. Nothing when the
// section or the key is missing.
std::optional<QByteArray> ReadValue(const QByteArray &file, const QByteArray &section, const QByteArray &key);

// `file` with the value of `key` in the first `section` set to `value`: only that value's
// bytes change; a missing key is added after the section's last non-blank line, a missing
// section at the end of the file. New lines take the file's line ending (LF when it has none).
QByteArray WriteValue(const QByteArray &file, const QByteArray &section, const QByteArray &key, const QByteArray &value);

} // namespace IniText

// Reads an integer the way the settings file's values are read: "0x"/"0X" at the start of a
// text longer than two characters stands for "$"; leading spaces are skipped; then the whole
// rest must be "$" with 1 to 8 hex digits (the 32-bit pattern) or an optional sign with
// decimal digits that fit a signed 32-bit integer. Anything else gives `def`.
int32_t ParseIniInteger(const QByteArray &text, int32_t def);

// An INI file by name. A bare name (no directory part) lives in the user's configuration
// directory ($XDG_CONFIG_HOME, by default ~/.config); a name with a directory is used as given.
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
    void WriteString(const QString &section, const QString &ident, const QString &value);
    void WriteInteger(const QString &section, const QString &ident, int32_t value);

    // Files larger than this are not settings files: they read as empty and are never rewritten.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

private:
    std::optional<QByteArray> readValue(const QString &section, const QString &ident) const;
    void writeValue(const QString &section, const QString &ident, const QByteArray &value);
    QString m_name; // as given: the error message names it so
    QString m_path; // where it lives
};
