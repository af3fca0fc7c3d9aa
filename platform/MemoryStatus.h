#pragma once
#include "platform/core/Values.h"
#include <cstdint>
#include <string_view>

// The machine's physical memory as GlobalMemoryStatus reports it: total bytes and the
// percentage in use.
using core::TMemoryStatus;

// The port's figures (Port().MemoryStatus()).
void GlobalMemoryStatus(TMemoryStatus &status);
// Reads /proc/meminfo (MemTotal, MemAvailable), falling back to sysinfo(): the figures of the
// ports on Linux.
TMemoryStatus LinuxMemoryStatus();
// The share of `total` that is not available, in whole percent (nearest), clamped to 0..100.
uint32_t MemoryLoadPercent(uint64_t total, uint64_t available);
// Parses the text of /proc/meminfo; false when MemTotal is missing.
bool ParseMemInfo(std::string_view text, TMemoryStatus &status);
