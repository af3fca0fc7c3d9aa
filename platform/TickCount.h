#pragma once
#include <cstdint>
#include <functional>

// Milliseconds since an arbitrary start, cut to 32 bits: differences wrap around harmlessly.
uint32_t GetTickCount();
inline uint32_t TickDiff(uint32_t now, uint32_t start) { return now - start; }

// Lets tests run the tick counter themselves. Now stands in for the counter; Sleep, set with
// it, stands in for a wait's sleep between events: it is asked to let `ms` milliseconds pass
// and moves the counter on by them (or by fewer, where an event would have woken the wait).
// Unset in the real binary.
class TickCountSeam {
public:
    static std::function<uint32_t()> &Now();
    static std::function<void(uint32_t ms)> &Sleep();
};
