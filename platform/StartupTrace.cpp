/*
 * Prints start-up steps with monotonic time stamps on stderr when the environment asks for it, and
 * remembers the form class of each window reported to it.
 */
#include "platform/StartupTrace.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

namespace {

std::map<uint32_t, std::string> &formClasses()
{
    static std::map<uint32_t, std::string> classes;
    return classes;
}

} // namespace

bool Tracing()
{
    // Read once: a later change of the variable has no effect, and a value other than exactly 1
    // leaves the trace off.
    static const bool on = [] {
        const char *v = std::getenv("ZORAVEL_TRACE");
        return v && std::strcmp(v, "1") == 0;
    }();
    return on;
}

void TraceStep(const char *step)
{
    if (!Tracing())
        return;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::fprintf(stderr, "zoravel-trace %s %lld\n", step, (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
}

void TraceFormShown(uint32_t window, const std::string &cls)
{
    // emplace keeps the first class recorded for a window id.
    if (Tracing() && window)
        formClasses().emplace(window, cls);
}

const char *TracedFormClass(uint32_t window)
{
    const auto it = formClasses().find(window);
    return it == formClasses().end() ? nullptr : it->second.c_str();
}
