#pragma once
#include <cstdint>
#include <string>

// Opt-in start-up trace for the benchmarks (bench/run.sh). With ZORAVEL_TRACE=1 in the
// environment, prints on stderr "zoravel-trace <name> <ns>" lines in CLOCK_MONOTONIC
// nanoseconds: each step of the start-up as it is reached, "<Class>-shown" when a top-level
// window of that class is first shown and "<Class>-painted" once its first paint has been
// flushed. Without the variable nothing is printed and nothing is installed.

// The port's part: watches the toolkit's windows. Called once, right after the toolkit exists.
void TraceStartup();
// Whether the trace is on.
bool Tracing();
// A step of the start-up reached now: "zoravel-trace <step> <ns>".
void TraceStep(const char *step);
// The form whose window is about to be shown, by its class's type name (typeid's, as the
// compiler gives it); the port's trace names the window by it.
void TraceFormShown(uint32_t window, const std::string &cls);
// The type name traced for a window, or nothing.
const char *TracedFormClass(uint32_t window);
