#pragma once
#include <cstdint>
#include "platform/Seams.h"

struct TSystemTime {
    uint16_t Year, Month, DayOfWeek, Day, Hour, Minute, Second, Milliseconds;
};

// The current UTC time, to the millisecond.
TSystemTime GetSystemTime();
