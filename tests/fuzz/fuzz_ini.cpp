// Fuzz target for the settings file: any bytes as a file and as a value text. Besides crashes,
// hangs and sanitizer reports it checks what a save must keep:
//  - a written value reads back, and as an integer gives the number written;
//  - only one place of the file changes, within one line;
//  - saving the same value again changes nothing;
// and it compares the integer reader with a second, plainer reading of the same rules.
#include "game/rules/IniInteger.h"
#include "platform/IniText.h"
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        fprintf(stderr, "broken: %s\n", what);
        abort();
    }
}

// The integer rules again, written differently: std::from_chars does the digits.
std::optional<int32_t> plainReading(std::string_view s)
{
    std::string t(s);
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        t = "$" + t.substr(2);
    const size_t first = t.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    std::string_view r(t);
    r.remove_prefix(first);
    if (r[0] == '$') {
        r.remove_prefix(1);
        if (r.empty() || r.size() > 8)
            return std::nullopt;
        uint32_t v = 0;
        const auto [end, ec] = std::from_chars(r.data(), r.data() + r.size(), v, 16);
        if (ec != std::errc() || end != r.data() + r.size())
            return std::nullopt;
        return int32_t(v);
    }
    if (r[0] == '+') {
        r.remove_prefix(1);
        if (r.empty() || r[0] == '-' || r[0] == '+')
            return std::nullopt;
    } else if (r[0] == '-' && (r.size() == 1 || r[1] == '-' || r[1] == '+')) {
        return std::nullopt;
    }
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(r.data(), r.data() + r.size(), v, 10);
    if (ec != std::errc() || end != r.data() + r.size())
        return std::nullopt;
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);

    // The integer reader on the whole input; a sentinel default tells "default" from a value.
    const int32_t def = 0x5EED5EED;
    const int32_t got = ParseIniInteger(input, def);
    const auto expected = plainReading(input);
    check(expected ? got == *expected : got == def, "integer reader against the plain reading");

    // The input as a settings file.
    const auto before = IniText::ReadValue(input, "Time", "Best");
    if (before)
        (void)ParseIniInteger(*before, 999);

    int32_t n = int32_t(size);
    if (size >= 4)
        memcpy(&n, data, 4);
    const std::string value = std::to_string(n);
    const std::string out = IniText::WriteValue(input, "Time", "Best", value);

    const auto back = IniText::ReadValue(out, "Time", "Best");
    check(back && *back == value, "the written value reads back");
    check(ParseIniInteger(*back, 999) == n, "the written number reads back");
    check(IniText::WriteValue(out, "Time", "Best", value) == out, "saving the same value changes nothing");

    size_t prefix = 0;
    while (prefix < input.size() && prefix < out.size() && input[prefix] == out[prefix])
        ++prefix;
    size_t suffix = 0;
    while (suffix < input.size() - prefix && suffix < out.size() - prefix &&
           input[input.size() - 1 - suffix] == out[out.size() - 1 - suffix])
        ++suffix;
    const std::string removed = input.substr(prefix, input.size() - prefix - suffix);
    check(removed.find('\n') == std::string::npos, "only one line of the file changes");
    check(before ? removed.size() <= before->size() + 2 : removed.empty(), "no more than the old value goes");

    // Another section's values are as they were.
    check(IniText::ReadValue(out, "Window", "Left") == IniText::ReadValue(input, "Window", "Left"),
          "other sections are left alone");
    return 0;
}
