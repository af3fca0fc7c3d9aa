// The Windows port's own rules that need no display: the density of a screen's DPI and the
// UTF-8 of the W functions.
#include "platform/win32/Win32Port.h"
#include <cstdio>
#include <string>

namespace {

int failures = 0;

void expect(bool ok, const std::string &what)
{
    if (!ok) {
        std::printf("FAIL: %s\n", what.c_str());
        ++failures;
    }
}

} // namespace

int main()
{
    // 100 % .. 600 %: whole ratios rounded to the nearest (150 % is 2x, 125 % 1x), as on
    // Linux; a window at 4x is four device pixels a pixel, whatever art it shows.
    const struct {
        unsigned dpi;
        int density;
    } cases[] = {{96, 1}, {120, 1}, {143, 1}, {144, 2}, {168, 2}, {192, 2}, {239, 2},
                 {240, 3}, {288, 3}, {312, 3}, {336, 4}, {384, 4}, {0, 1}, {48, 1}, {576, 6}};
    for (const auto &c : cases)
        expect(DensityOfDpi(c.dpi) == c.density, std::to_string(c.dpi) + " dpi: density " +
                                                     std::to_string(DensityOfDpi(c.dpi)) + ", expected " +
                                                     std::to_string(c.density));

    // UTF-8 and UTF-16 both ways, a character outside the basic plane among them.
    const std::string utf8 = "Zoravel \xC3\xA9\xE2\x80\xAF\xF0\x9F\x90\xB8";
    const std::wstring wide = L"Zoravel \u00E9\u202F\U0001F438";
    expect(WideOf(utf8) == wide, "UTF-8 to UTF-16");
    expect(Utf8Of(wide) == utf8, "UTF-16 to UTF-8");
    expect(WideOf("").empty() && Utf8Of(L"").empty(), "empty texts");
    expect(WideOf("a\xFF" "b") == L"a\uFFFDb", "an ill-formed byte becomes U+FFFD");

    std::printf("%d passed, %d failed\n", failures ? 0 : 1, failures ? 1 : 0);
    return failures ? 1 : 0;
}
