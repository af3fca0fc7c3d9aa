#!/usr/bin/env bash
# The Debian packages each command needs, in one place, and install_missing to install them.
# Sourced by tools/play, tools/test and .ci/run; sourcing it installs and builds nothing.

# Playing: building the game and running it. qt6-base-dev brings moc, rcc and the GL and Vulkan
# headers that Qt's CMake files look for; the platform layer reads the xcb headers and links xcb,
# and begins fontconfig's set-up itself; the lettering is Liberation; the pictures are decoded by
# stb_image's header.
PLAY_PACKAGES=(
  cmake g++ make
  qt6-base-dev
  libxcb1-dev
  libfontconfig-dev
  libstb-dev
  fonts-liberation2
)
# On a Wayland session Qt also needs its Wayland platform plugin.
PLAY_WAYLAND_PACKAGES=(qt6-wayland)

# Testing: what playing needs, then what each kind of test adds (Qt Test is in qt6-base-dev).
TEST_PACKAGES=(
  "${PLAY_PACKAGES[@]}"
  # end-to-end: a private X server, real input, screenshots, the tests' own X clients, the
  # server's key repeat (xset)
  xvfb xauth xdotool imagemagick x11-utils x11-xserver-utils libx11-dev
  # the fuzzer and the sanitizer build
  clang libclang-rt-14-dev
  # the package tests
  build-essential dpkg-dev debhelper lintian appstream desktop-file-utils man-db
  # the screen reader test
  dbus at-spi2-core python3-pyatspi
  # the real screen reader's test: Orca, speech through speech-dispatcher (its generic module
  # writes what is said to a file), gsettings for toolkit-accessibility
  orca speech-dispatcher libglib2.0-bin
  # the sessions: a real X window manager, a Wayland compositor and Qt's Wayland plugin
  openbox weston qt6-wayland
  # the Windows build: MinGW-w64's cross compiler, and Wine to run what it builds
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
  # the Windows installer (tools/package windows), and its install test under Wine
  nsis
  # the browser: the core built with Emscripten, its tests under node, a page in headless Chromium
  emscripten chromium
)

# The benchmarks' list is bench/run.sh's own, the package build's is tools/package's.

source "$(dirname "${BASH_SOURCE[0]}")/install-missing.sh"
