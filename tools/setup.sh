#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then configures and builds into build/.
# Sourced by tools/play and tools/test.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PACKAGES=(cmake g++ make qt6-base-dev qt6-base-dev-tools libgl-dev libbenchmark-dev
          fonts-liberation2 xvfb xauth xdotool imagemagick x11-utils libx11-dev clang libclang-rt-14-dev
          openbox weston qt6-wayland)

source "$ROOT/tools/install-missing.sh"
install_missing "${PACKAGES[@]}"

BUILD="$ROOT/build"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
