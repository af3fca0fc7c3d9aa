#!/usr/bin/env bash
# Cross-builds for Windows with MinGW-w64, into DIR (kept between runs, so a second run rebuilds
# only what changed): the toolkit-free core and its tests (PORT null, the default), or the game,
# Zoravel.exe (PORT win32). Usage: build.sh SRC DIR WERROR [PORT]
set -euo pipefail
SRC=$1 DIR=$2 WERROR=$3 PORT=${4:-null}
command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
  { echo "MinGW-w64 is missing: g++-mingw-w64-x86-64-posix (tools/setup.sh lists it)" >&2; exit 1; }
cmake -S "$SRC" -B "$DIR" --toolchain "$SRC/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DZORAVEL_WERROR="$WERROR" -DZORAVEL_PORT="$PORT" >/dev/null
cmake --build "$DIR" -j4
