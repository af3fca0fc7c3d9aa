#pragma once
#include <cstdint>

// The end rule of the waits that keep events flowing (the splash's and the reveal key's): over
// once the milliseconds elapsed, times 0.01 and rounded with halves to even, reach `steps`.
// The splash waits 4 steps (from 350 ms), the reveal 2 (from 150 ms, not 200). The elapsed time
// is the 32-bit wrap-around difference of two tick counts.
bool WaitOver(uint32_t elapsedMs, int steps);

constexpr int SplashWaitSteps = 4;
constexpr int RevealWaitSteps = 2;
