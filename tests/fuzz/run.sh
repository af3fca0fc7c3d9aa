#!/usr/bin/env bash
# Builds the settings-file fuzz target (libFuzzer with AddressSanitizer and UBSan) in a build
# directory of its own and runs it for a bounded time, starting from the seed corpus.
# Usage: tests/fuzz/run.sh [seconds, default 30] [build directory, default build-fuzz/]
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
TIME=${1:-30}
BUILD=${2:-$HERE/../../build-fuzz}
CXX=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$CXX" ]; then
  echo "clang++ not found (tools/setup.sh installs clang and libclang-rt-14-dev)" >&2
  exit 1
fi
cmake -S "$HERE" -B "$BUILD" -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

# New inputs go to a working corpus in the build directory; the seeds stay as they are.
mkdir -p "$BUILD/corpus" "$BUILD/artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
exec "$BUILD/fuzz_ini" -max_total_time="$TIME" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -dict="$HERE/ini.dict" -artifact_prefix="$BUILD/artifacts/" -print_final_stats=1 \
  "$BUILD/corpus" "$HERE/corpus"
