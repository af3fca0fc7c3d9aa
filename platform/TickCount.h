#pragma once
#include <cstdint>
#include "platform/Seams.h"

// Milliseconds since an arbitrary start, cut to 32 bits: differences wrap around harmlessly.
uint32_t GetTickCount();
inline uint32_t TickDiff(uint32_t now, uint32_t start) { return now - start; }
