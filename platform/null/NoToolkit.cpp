// A toolkit that has nothing to start, for the builds whose window system is always there (the
// headless port's and the Windows port's).
#include "platform/StartupTrace.h"
#include "platform/Toolkit.h"

struct TToolkit::State {};

TToolkit::TToolkit(const char *) : m_name{}, m_argv{m_name, nullptr} {}

TToolkit::~TToolkit() = default;

bool TToolkit::DisplayFound()
{
    return true;
}

void TraceStartup() {}
