#include "platform/Color.h"
#include "platform/PortClient.h"
#include "platform/core/Canvas.h"

TColor ColorToRGB(TColor color)
{
    PlatformPort(); // sets the port's palette as the core's
    return core::ColorToRGB(color);
}
