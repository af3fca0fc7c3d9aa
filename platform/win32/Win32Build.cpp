// The build on the Windows port: its one port (its toolkit is the one that has nothing to
// start, platform/null/NoToolkit.cpp's).
#include "platform/PortClient.h"
#include "platform/win32/Win32Port.h"

core::TPort &BuildPort()
{
    static TWin32Port port;
    return port;
}
