#pragma once
#include <QString>
#include <cstdint>
#include <functional>

// The machine's physical memory as GlobalMemoryStatus reports it: total bytes and the
// percentage in use.
struct TMemoryStatus {
    uint64_t dwTotalPhys = 0;
    uint32_t dwMemoryLoad = 0; // 0..100
};

// Reads /proc/meminfo (MemTotal, MemAvailable), falling back to sysinfo().
void GlobalMemoryStatus(TMemoryStatus &status);
// The share of `total` that is not available, in whole percent (nearest), clamped to 0..100.
uint32_t MemoryLoadPercent(uint64_t total, uint64_t available);
// Parses the text of /proc/meminfo; false when MemTotal is missing.
bool ParseMemInfo(const QString &text, TMemoryStatus &status);
