/*
 * Takes the tick count from a test's hook when set, else from the port.
 */
#include "platform/TickCount.h"
#include "platform/PortClient.h"

uint32_t GetTickCount()
{
    if (const auto &now = Seams().TickNow)
        return now();
    return PlatformPort().TickCount();
}
