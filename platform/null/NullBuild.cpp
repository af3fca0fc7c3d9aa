// The build on the headless port: its one port, and a toolkit that has nothing to start.
#include "platform/PortClient.h"
#include "platform/StartupTrace.h"
#include "platform/Toolkit.h"
#include "platform/null/NullPort.h"

core::TPort &BuildPort()
{
    static core::TNullPort port;
    return port;
}

struct TToolkit::State {};

TToolkit::TToolkit(const char *) : m_name{}, m_argv{m_name, nullptr} {}

TToolkit::~TToolkit() = default;

bool TToolkit::DisplayFound()
{
    return true;
}

void TraceStartup() {}
