#include "game/rules/Wait.h"
#include <cmath>

bool WaitOver(uint32_t elapsedMs, int steps)
{
    // nearbyint follows the rounding mode, which is to nearest with ties to even: 1.5 -> 2, 2.5 -> 2.
    return std::nearbyint(double(elapsedMs) * 0.01) >= double(steps);
}
