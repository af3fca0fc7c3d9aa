// The build in a web page: the browser's port, a toolkit that has nothing to start, and the
// page told when the program has ended, so that it can offer to start it again.
#include "platform/PortClient.h"
#include "platform/StartupTrace.h"
#include "platform/Toolkit.h"
#include "platform/web/WebPort.h"

extern "C" void webport_ended();

core::TPort &BuildPort()
{
    static core::TWebPort port;
    return port;
}

struct TToolkit::State {};

TToolkit::TToolkit(const char *) : m_name{}, m_argv{m_name, nullptr} {}

// The last thing the program does: its windows are gone and its settings saved.
TToolkit::~TToolkit() { webport_ended(); }

bool TToolkit::DisplayFound()
{
    return true;
}

void TraceStartup() {}
