// The build on the headless port: its one port (its toolkit is NoToolkit.cpp's).
#include "platform/PortClient.h"
#include "platform/null/NullPort.h"

core::TPort &BuildPort()
{
    static core::TNullPort port;
    return port;
}
