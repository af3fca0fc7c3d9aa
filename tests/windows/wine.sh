#!/usr/bin/env bash
# Runs a Windows program under Wine, passing its output and exit status through: the emulator of
# a Windows build's tests. Usage: wine.sh PREFIX PROGRAM [ARG...]
# The prefix is $WINEPREFIX when set (a test run's own, made once for the run), else PREFIX,
# made on first use. Console programs need no display.
set -euo pipefail
prefix=${WINEPREFIX:-$1}
shift
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer is asked for, and no menu entries are written into the home.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
if [ ! -f "$prefix/drive_c/windows/system32/kernel32.dll" ]; then
  mkdir -p "$(dirname "$prefix")"
  # Tests run side by side: one makes the prefix, the others wait for it.
  exec 9>"$prefix.lock"
  flock 9
  if [ ! -f "$prefix/drive_c/windows/system32/kernel32.dll" ] && ! wineboot -i >"$prefix.log" 2>&1; then
    cat "$prefix.log" >&2
    exit 1
  fi
  exec 9>&-
fi
exec wine "$@"
