#pragma once

// Opt-in start-up trace for the benchmarks (bench/run.sh). With ZORAVEL_TRACE=1 in the
// environment, prints on stderr "zoravel-trace <Class>-shown <ns>" when a top-level window
// of that class is first shown and "zoravel-trace <Class>-painted <ns>" once its first paint
// has been flushed, in CLOCK_MONOTONIC nanoseconds. Without the variable it installs nothing.
// Call once, right after the QApplication exists.
void TraceStartup();
