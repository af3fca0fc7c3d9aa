#include "platform/TickCount.h"
#include <chrono>

std::function<uint32_t()> &TickCountSeam::Now()
{
    static std::function<uint32_t()> hook;
    return hook;
}

std::function<void(uint32_t)> &TickCountSeam::Sleep()
{
    static std::function<void(uint32_t)> hook;
    return hook;
}

uint32_t GetTickCount()
{
    if (const auto &now = TickCountSeam::Now())
        return now();
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
