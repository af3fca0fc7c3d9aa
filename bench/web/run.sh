#!/usr/bin/env bash
# The game's page beside a minimal Emscripten page that draws one box, in one headless Chromium
# run: navigation to the splash painted, idle CPU with the clock running beside the box
# repainted once a second, and the gzipped transfer of what a 1x screen loads (bench.py).
#   bench/web/run.sh        REPS=7 IDLE_S=10 by default; JOBS compiles at once (4 by default)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD="$ROOT/build-bench-web"
source "$ROOT/tools/install-missing.sh"
install_missing cmake make emscripten chromium python3
# emcc runs on Debian's own python3 and node, which another one first on the PATH breaks.
export PATH=/usr/bin:/bin:$PATH NODE_PATH=/usr/share/nodejs
# The game as it is built for the page (Release, without its tests), and the box page with the
# same optimisation; the box needs no Asyncify, having nothing to wait for.
emcmake cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZORAVEL_PORT=web >/dev/null
cmake --build "$BUILD" -j"${JOBS:-4}" >/dev/null
mkdir -p "$BUILD/box"
emcc -O3 -sENVIRONMENT=web -o "$BUILD/box/box.js" "$ROOT/bench/web/box.cpp"
cp "$ROOT/bench/web/box.html" "$BUILD/box/box.html"
exec python3 "$ROOT/bench/web/bench.py" "$BUILD/page" "$BUILD/box"
