// The build on the Windows port: its one port, and a toolkit that has nothing to start (the
// window system is always there).
#include "platform/PortClient.h"
#include "platform/StartupTrace.h"
#include "platform/Toolkit.h"
#include "platform/win32/Win32Port.h"

core::TPort &BuildPort()
{
    static TWin32Port port;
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
