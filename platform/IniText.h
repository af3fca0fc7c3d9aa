#pragma once
#include <optional>
#include <string>
#include <string_view>

// The settings file's text model: INI text read and edited as bytes, so that a save changes
// nothing but the one value it writes. Standard C++ only (the fuzz build links nothing else).
namespace IniText {

// The value of `key` in the first section named `section` (both matched without regard to
// ASCII case, whitespace around them ignored), trimmed and with one pair of matching
// surrounding quotes removed. A key line without "=" has the empty value. Nothing when the
// section or the key is missing.
std::optional<std::string> ReadValue(std::string_view file, std::string_view section, std::string_view key);

// `file` with the value of `key` in the first `section` set to `value`: only that value's
// bytes change; a missing key is added after the section's last non-blank line, a missing
// section at the end of the file. New lines take the file's line ending (LF when it has none).
std::string WriteValue(std::string_view file, std::string_view section, std::string_view key, std::string_view value);

} // namespace IniText
