/*
 * Takes the time from a test's hook when set, else from the port.
 */
#include "platform/SystemTime.h"
#include "platform/PortClient.h"

TSystemTime GetSystemTime()
{
    if (const auto &hook = Seams().SystemTime)
        return hook();
    return PlatformPort().SystemTime();
}
