#include "platform/TickCount.h"
#include <chrono>

uint32_t GetTickCount()
{
    if (const auto &now = Seams().TickNow)
        return now();
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
