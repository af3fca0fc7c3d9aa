/*
 * Turns a settings text into a 32-bit integer, falling back to the caller's default when the text
 * does not fit. The hex prefix is first rewritten to "$", then spaces are skipped, and the rest
 * goes down either the hex or the decimal path.
 */
#include "game/rules/IniInteger.h"
#include <string>

int32_t ParseIniInteger(std::string_view in, int32_t def)
{
    std::string t(in);
    // "0x1F" becomes "$1F" and gives 31. A space before "0x" prevents the rewriting, so the
    // decimal path then stops at the "x" and gives def.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        t = '$' + t.substr(2);
    size_t i = 0;
    const size_t n = t.size();
    while (i < n && t[i] == ' ')
        ++i;
    if (i == n)
        return def;
    if (t[i] == '$') {
        ++i;
        // With at most eight digits of four bits each, the shifts below lose nothing.
        if (n - i < 1 || n - i > 8)
            return def;
        uint32_t v = 0;
        for (; i < n; ++i) {
            const char c = t[i];
            uint32_t d;
            if (c >= '0' && c <= '9')
                d = uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                d = uint32_t(c - 'A' + 10);
            else
                return def;
            v = v << 4 | d;
        }
        return int32_t(v); // the 32-bit pattern: $FFFFFFFF is -1
    }
    bool negative = false;
    if (t[i] == '+' || t[i] == '-') {
        negative = t[i] == '-';
        ++i;
    }
    if (i == n)
        return def;
    int64_t v = 0;
    for (; i < n; ++i) {
        const char c = t[i];
        if (c < '0' || c > '9')
            return def;
        v = v * 10 + (c - '0');
        // One more than INT32_MAX passes here for the sake of "-2147483648"; without a minus the
        // check below rejects it. Leaving early also keeps a long run of digits from overflowing
        // v.
        if (v > int64_t(INT32_MAX) + 1)
            return def;
    }
    if (negative)
        v = -v;
    if (v > INT32_MAX)
        return def;
    return int32_t(v);
}
