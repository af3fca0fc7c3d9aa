#!/usr/bin/env bash
# A real accessibility client plays the game: a private session bus with the AT-SPI bus, the
# game with Qt's bridge on, and screen_reader.py (pyatspi) finding the controls by role and
# name, playing one game through their actions and one with the keyboard alone, and reading
# every scored row from the board's text. The game must leave with status 0.
if [ -z "${ZORAVEL_PRIVATE_BUS:-}" ]; then
    export ZORAVEL_PRIVATE_BUS=1
    exec timeout -k 5 200 dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh" "$1"

BUS_PID=
stop_bus() {
    if [ -n "$BUS_PID" ] && kill -0 "$BUS_PID" 2>/dev/null; then
        kill "$BUS_PID" 2>/dev/null
        wait "$BUS_PID" 2>/dev/null
    fi
}
trap 'stop_bus; cleanup' EXIT

start_x
export XDG_CACHE_HOME="$WORK/cache" # the bus launcher's settings cache, not the user's
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/at-spi.log" 2>&1 &
BUS_PID=$!
bus_up() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; }
wait_for 10 bus_up || die "the AT-SPI bus did not start: $(cat "$WORK/at-spi.log")"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_game
TRANSCRIPT=${ZORAVEL_A11Y_TRANSCRIPT:-$WORK/transcript.txt}
timeout -k 5 150 /usr/bin/python3 "$E2E_DIR/screen_reader.py" "$GAME_PID" "$TRANSCRIPT"
CLIENT=$?
[ "$CLIENT" = 0 ] || fail "the screen reader's client (status $CLIENT)"
wait_game_exit 10 || die "the game did not leave after Ctrl+Q"
check "exit status 0" [ "$GAME_STATUS" = 0 ]
finish
