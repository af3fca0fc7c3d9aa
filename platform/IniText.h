#pragma once
#include <QByteArray>
#include <optional>

// The settings file's text model: INI text read and edited as bytes, so that a save changes
// nothing but the one value it writes. Needs QtCore only (the fuzz build links nothing else).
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
