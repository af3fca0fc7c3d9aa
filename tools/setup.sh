#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then configures and builds into build/.
# Sourced by tools/play and tools/test; with SETUP_INSTALL_ONLY=1 it only installs (.ci/run
# installs as root, then builds and tests as an ordinary user).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PACKAGES=(cmake g++ make qt6-base-dev qt6-base-dev-tools libgl-dev libbenchmark-dev
          fonts-liberation2 xvfb xauth xdotool imagemagick x11-utils libx11-dev clang libclang-rt-14-dev
          build-essential dpkg-dev debhelper lintian appstream desktop-file-utils man-db
          dbus at-spi2-core python3-pyatspi
          openbox weston qt6-wayland)

source "$ROOT/tools/install-missing.sh"
install_missing "${PACKAGES[@]}"
[ "${SETUP_INSTALL_ONLY:-0}" = 1 ] && return 0

BUILD="$ROOT/build"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
