#pragma once
#include <cstdint>
#include <functional>

struct TSystemTime {
    uint16_t Year, Month, DayOfWeek, Day, Hour, Minute, Second, Milliseconds;
};

// The current UTC time, to the millisecond.
TSystemTime GetSystemTime();

// Lets tests fix the system time. Unset in the real binary.
class SystemTimeSeam {
public:
    static std::function<TSystemTime()> &Hook();
};
