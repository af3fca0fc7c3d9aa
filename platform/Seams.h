#pragma once
#include "platform/core/Values.h"
#include <cstdint>
#include <functional>

struct DialogRequest;
using core::TMemoryStatus;
using core::TSystemTime;

// Every place where a test stands in for the machine or for the person at it. All are unset in
// the real binary; a test sets what it needs and unsets it when it is done.
struct TSeams {
    // The current time (GetSystemTime). The game's random numbers are seeded from it at every
    // new game, so a fixed time fixes the answer drawn.
    std::function<TSystemTime()> SystemTime;
    // The tick counter (GetTickCount): TickNow stands in for it; TickSleep, set with it, stands in
    // for a wait's sleep between events: it is asked to let `ms` milliseconds pass and moves the
    // counter on by them (or by fewer, where an event would have woken the wait).
    std::function<uint32_t()> TickNow;
    std::function<void(uint32_t ms)> TickSleep;
    // Message boxes: answered here instead of shown (the result as the box would give it).
    std::function<int(const DialogRequest &)> Dialog;
    // The machine's memory figures.
    std::function<void(TMemoryStatus &)> MemoryStatus;
};

TSeams &Seams();
