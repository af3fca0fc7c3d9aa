/*
 * Passes the value on with the port's digit grouping separator.
 */
#include "platform/NumberFormat.h"
#include "game/rules/NumberText.h"
#include "platform/PortClient.h"

std::string FormatKB(double value)
{
    return FormatKB(value, PlatformPort().NumberGroupSeparator());
}
