#!/usr/bin/env bash
# A test run's Wine prefix: `prefix.sh make DIR` makes a fresh one (about 10 s) and `prefix.sh
# end DIR` stops its server. Usage: prefix.sh make|end DIR
set -euo pipefail
mode=$1 prefix=$2
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
case $mode in
make)
  if [ -d "$prefix" ]; then
    wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
  fi
  mkdir -p "$(dirname "$prefix")"
  # Made without a display, so that no window shows the update on a desktop.
  if ! env -u DISPLAY -u WAYLAND_DISPLAY wineboot -i >"$prefix.log" 2>&1 || [ ! -f "$prefix/drive_c/windows/system32/kernel32.dll" ]; then
    cat "$prefix.log" >&2
    echo "wineboot made no prefix in $prefix" >&2
    exit 1
  fi
  # Its desktop process, which has no display, goes with the server: a program started while it
  # lives would join that desktop and show no window.
  timeout 60 wineserver -w
  ;;
end)
  [ -d "$prefix" ] || exit 0
  wineserver -k 2>/dev/null || true
  wineserver -w
  ;;
*)
  echo "usage: prefix.sh make|end DIR" >&2
  exit 2
  ;;
esac
