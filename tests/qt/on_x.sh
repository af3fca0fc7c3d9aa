#!/usr/bin/env bash
# Runs a Qt test program on a private X server of its own (no window manager): on_x.sh PROGRAM [ARGS...]
set -euo pipefail
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
xvfb=$!
if ! read -r -t 10 n <"$work/displayfd" || [ -z "$n" ]; then
    echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    exit 1
fi
export DISPLAY=":$n" QT_QPA_PLATFORM=xcb
"$@"
