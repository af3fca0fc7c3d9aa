#!/usr/bin/env bash
# The core for the browser: builds it with Emscripten in a tree of its own, then runs that tree's
# tests: the core's tests under node, the minimal page and the port's page in headless Chromium,
# whose known pixels the native builds of the same programs give.
#   run.sh SOURCE BUILD NATIVE_MINIMAL NATIVE_PORT_PIXELS [WERROR] [NATIVE_GAME_PIXELS]
set -euo pipefail
SRC=$1 BUILD=$2 NATIVE=$3 NATIVE_PORT=$4 WERROR=${5:-OFF} NATIVE_GAME=${6:-}
# emcc runs on Debian's own python3 and node, which another one first on the PATH breaks.
export PATH=/usr/bin:/bin:$PATH NODE_PATH=/usr/share/nodejs
for tool in emcmake emcc chromium; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/setup.sh installs it)" >&2; exit 1; }
done
# The tests run under plain node: emcmake's default adds a flag that newer node refuses.
emcmake cmake -S "$SRC" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DZORAVEL_PORT=web \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
  -DZORAVEL_WERROR="$WERROR" -DZORAVEL_WEB_NATIVE_MINIMAL="$NATIVE" \
  -DZORAVEL_WEB_NATIVE_PORT_PIXELS="$NATIVE_PORT" -DZORAVEL_WEB_NATIVE_GAME_PIXELS="$NATIVE_GAME" >/dev/null
cmake --build "$BUILD" -j4
cd "$BUILD"
ctest --output-on-failure --no-tests=error -j4
