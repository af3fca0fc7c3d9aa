/*
 * Works out the total physical memory and the percentage in use. GlobalMemoryStatus asks a seam if
 * one is set, or else the platform port. LinuxMemoryStatus gets the figures itself, from
 * /proc/meminfo through ParseMemInfo and, where that fails, from sysinfo(). Both of its ways leave
 * the percentage to MemoryLoadPercent.
 */
#include "platform/MemoryStatus.h"
#include "platform/Seams.h"
#include "platform/AtomicFile.h"
#include "platform/PortClient.h"
#include <charconv>
#include <string_view>
#if __has_include(<sys/sysinfo.h>) && !defined(__EMSCRIPTEN__)
#include <sys/sysinfo.h>
#define ZORAVEL_HAVE_SYSINFO 1
#endif

uint32_t MemoryLoadPercent(uint64_t total, uint64_t available)
{
    if (total == 0)
        return 0;
    // Without this the unsigned subtraction below would wrap when available exceeds total.
    if (available >= total)
        return 0;
    const long double used = (long double)(total - available);
    // The cast cuts the fraction, so adding 0.5 first rounds to nearest: total 1000 and available
    // 334 give 66.6 + 0.5, hence 67.
    const auto pct = uint32_t((used * 100.0L) / (long double)total + 0.5L);
    return pct > 100 ? 100 : pct;
}

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

bool ParseMemInfo(std::string_view text, TMemoryStatus &status)
{
    // Lines look like "MemTotal:       16314588 kB". Read by hand: a regular expression
    // would bring in a pattern engine for five numbers.
    uint64_t total = 0, available = 0, freeKb = 0, buffers = 0, cached = 0;
    bool haveTotal = false, haveAvailable = false;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        // After a last line without a newline the text becomes empty, which ends the loop.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            continue;
        const std::string_view key = line.substr(0, colon);
        std::string_view rest = line.substr(colon + 1);
        if (rest.empty() || !isSpace(rest.front()))
            continue;
        rest = trimmed(rest);
        size_t digits = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
            ++digits;
        if (digits == 0 || !trimmed(rest.substr(digits)).starts_with("kB"))
            continue;
        uint64_t kb = 0;
        if (std::from_chars(rest.data(), rest.data() + digits, kb).ec != std::errc())
            kb = 0; // too large to be a figure
        if (key == "MemTotal") { total = kb; haveTotal = true; }
        else if (key == "MemAvailable") { available = kb; haveAvailable = true; }
        else if (key == "MemFree") freeKb = kb;
        else if (key == "Buffers") buffers = kb;
        else if (key == "Cached") cached = kb;
    }
    if (!haveTotal)
        return false;
    // A flag, not a test for zero: a MemAvailable of 0 kB is a figure to keep.
    if (!haveAvailable) // kernels before 3.14
        available = freeKb + buffers + cached;
    // Only the total needs converting to bytes; the percentage is the same in kB, as both figures
    // share the unit.
    status.dwTotalPhys = total * 1024;
    status.dwMemoryLoad = MemoryLoadPercent(total, available);
    return true;
}

void GlobalMemoryStatus(TMemoryStatus &status)
{
    // Cleared first, so a seam that sets only some fields leaves no old figures in the caller's
    // status.
    status = TMemoryStatus{};
    if (auto &seam = Seams().MemoryStatus) {
        seam(status);
        return;
    }
    status = PlatformPort().MemoryStatus();
}

TMemoryStatus LinuxMemoryStatus()
{
    TMemoryStatus status;
    // A failed parse returns before it writes to status, so the fallback starts from untouched
    // defaults.
    if (const auto text = AtomicFile::Read("/proc/meminfo", 1 << 20); text && ParseMemInfo(*text, status))
        return status;
#ifdef ZORAVEL_HAVE_SYSINFO
    struct sysinfo si {};
    if (sysinfo(&si) == 0) {
        // sysinfo counts memory in blocks of mem_unit bytes, with 0 taken as 1 here; the counts
        // are widened to 64 bits before multiplying so the product doesn't overflow a 32-bit long.
        const uint64_t unit = si.mem_unit ? si.mem_unit : 1;
        const uint64_t total = uint64_t(si.totalram) * unit;
        const uint64_t available = (uint64_t(si.freeram) + uint64_t(si.bufferram)) * unit;
        status.dwTotalPhys = total;
        status.dwMemoryLoad = MemoryLoadPercent(total, available);
    }
#endif
    return status;
}
