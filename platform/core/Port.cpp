#include "platform/Port.h"
#include <cstdlib>

namespace core {

namespace {

TPort *g_port = nullptr;
TPortClient *g_client = nullptr;

} // namespace

TPort &Port()
{
    if (!g_port)
        std::abort(); // a service used before start-up set the port
    return *g_port;
}

TPort *CurrentPort()
{
    return g_port;
}

TPort *SetPort(TPort *port)
{
    TPort *before = g_port;
    g_port = port;
    if (port)
        port->SetClient(g_client);
    return before;
}

void SetPortClient(TPortClient *client)
{
    g_client = client;
    if (g_port)
        g_port->SetClient(client);
}

} // namespace core
