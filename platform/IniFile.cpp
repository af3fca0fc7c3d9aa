/*
 * Reads and writes single values of a settings file without caching its contents: each read loads
 * the file afresh, and each write hands AtomicFile::Edit a function from old text to new. IniText
 * finds or replaces the value within that text. Section and key pass through oneLine on both
 * paths, so what was written is found again under the same names.
 */
#include "platform/IniFile.h"
#include "game/rules/IniInteger.h"
#include "platform/AtomicFile.h"
#include "platform/Exception.h"
#include "platform/IniText.h"
#include "platform/PortClient.h"

namespace {

[[noreturn]] void writeFailed(const std::string &name)
{
    throw Exception("Unable to write to " + name);
}

// A line break inside a section or key would split its line in the file; as a space it stays on
// one: "a\nb" becomes "a b".
std::string oneLine(std::string_view s)
{
    std::string b(s);
    for (char &c : b)
        if (c == '\r' || c == '\n')
            c = ' ';
    return b;
}

} // namespace

TIniFile::TIniFile(std::string fileName) : m_name(std::move(fileName))
{
#ifdef _WIN32
    const char *separators = "/\\:"; // a folder or a drive
#else
    const char *separators = "/";
#endif
    if (m_name.find_first_of(separators) != std::string::npos)
        m_path = m_name;
    else
        m_path = PlatformPort().SettingsDirectory() + '/' + m_name;
}

std::optional<std::string> TIniFile::readValue(std::string_view section, std::string_view ident) const
{
    const auto bytes = AtomicFile::Read(m_path, MaxFileSize);
    if (!bytes)
        return std::nullopt;
    return IniText::ReadValue(*bytes, oneLine(section), oneLine(ident));
}

std::string TIniFile::ReadString(std::string_view section, std::string_view ident, std::string_view def) const
{
    const auto v = readValue(section, ident);
    // A key present with an empty value gives the empty string, not def.
    return v ? *v : std::string(def);
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view ident, int32_t def) const
{
    // A missing key reaches the parser as empty text, just as an empty value does.
    return ParseIniInteger(readValue(section, ident).value_or(std::string()), def);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view ident, int32_t value)
{
    edit([&](const std::string &old) {
        return IniText::WriteValue(old, oneLine(section), oneLine(ident), std::to_string(value));
    });
}

void TIniFile::UpdateInteger(std::string_view section, std::string_view ident, int32_t def,
                             const std::function<int32_t(int32_t)> &update)
{
    const std::string s = oneLine(section), k = oneLine(ident);
    edit([&](const std::string &old) {
        // Parsed from the text being edited, since ReadInteger would load the file separately:
        // with 4 stored and an update that adds 1, 5 is written.
        const int32_t stored = ParseIniInteger(IniText::ReadValue(old, s, k).value_or(std::string()), def);
        return IniText::WriteValue(old, s, k, std::to_string(update(stored)));
    });
}

void TIniFile::edit(const std::function<std::string(const std::string &)> &change)
{
    // Written even when the file already holds the value: a save that cannot write must say so.
    if (!AtomicFile::Edit(m_path, MaxFileSize, change))
        writeFailed(m_name);
}
