#include "platform/MemoryStatus.h"
#include "platform/Seams.h"
#include <QFile>
#include <sys/sysinfo.h>

uint32_t MemoryLoadPercent(uint64_t total, uint64_t available)
{
    if (total == 0)
        return 0;
    if (available >= total)
        return 0;
    const long double used = (long double)(total - available);
    const auto pct = uint32_t((used * 100.0L) / (long double)total + 0.5L);
    return pct > 100 ? 100 : pct;
}

bool ParseMemInfo(const QString &text, TMemoryStatus &status)
{
    // Lines look like "MemTotal:       16314588 kB". Read by hand: a regular expression
    // would bring in a pattern engine for five numbers.
    uint64_t total = 0, available = 0, freeKb = 0, buffers = 0, cached = 0;
    bool haveTotal = false, haveAvailable = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        const qsizetype colon = line.indexOf(u':');
        if (colon <= 0)
            continue;
        const QStringView key = line.left(colon);
        QStringView rest = line.mid(colon + 1);
        if (rest.isEmpty() || !rest.front().isSpace())
            continue;
        rest = rest.trimmed();
        qsizetype digits = 0;
        while (digits < rest.size() && rest[digits].isDigit())
            ++digits;
        if (digits == 0 || !rest.mid(digits).trimmed().startsWith(u"kB"))
            continue;
        const uint64_t kb = rest.left(digits).toULongLong();
        if (key == u"MemTotal") { total = kb; haveTotal = true; }
        else if (key == u"MemAvailable") { available = kb; haveAvailable = true; }
        else if (key == u"MemFree") freeKb = kb;
        else if (key == u"Buffers") buffers = kb;
        else if (key == u"Cached") cached = kb;
    }
    if (!haveTotal)
        return false;
    if (!haveAvailable) // kernels before 3.14
        available = freeKb + buffers + cached;
    status.dwTotalPhys = total * 1024;
    status.dwMemoryLoad = MemoryLoadPercent(total, available);
    return true;
}

void GlobalMemoryStatus(TMemoryStatus &status)
{
    status = TMemoryStatus{};
    if (auto &seam = Seams().MemoryStatus) {
        seam(status);
        return;
    }
    QFile f(QStringLiteral("/proc/meminfo"));
    if (f.open(QIODevice::ReadOnly | QIODevice::Text) && ParseMemInfo(QString::fromLatin1(f.readAll()), status))
        return;
    struct sysinfo si {};
    if (sysinfo(&si) == 0) {
        const uint64_t unit = si.mem_unit ? si.mem_unit : 1;
        const uint64_t total = uint64_t(si.totalram) * unit;
        const uint64_t available = (uint64_t(si.freeram) + uint64_t(si.bufferram)) * unit;
        status.dwTotalPhys = total;
        status.dwMemoryLoad = MemoryLoadPercent(total, available);
    }
}
