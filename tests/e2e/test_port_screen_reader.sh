#!/usr/bin/env bash
# The Qt port's screen-reader bridge through the real AT-SPI bus, with the port's small client
# (tests/qt/port_client.cpp): port_reader.py (pyatspi) reads the nodes' roles, names, states,
# shortcut and text with the screen places of its characters, runs an action, and hears the
# text, state and announcement events that the client's keys cause.
if [ -z "${ZORAVEL_PRIVATE_BUS:-}" ]; then
    export ZORAVEL_PRIVATE_BUS=1
    exec timeout -k 5 120 dbus-run-session -- bash "$0" "$@"
fi
CLIENT=${ZORAVEL_PORT_CLIENT:-$(dirname "$1")/tests/e2e_port_client}
source "$(dirname "$0")/lib.sh" "$CLIENT"
[ -x "$CLIENT" ] || die "the port's client $CLIENT is missing (built with the tests)"

BUS_PID=
stop_bus() {
    if [ -n "$BUS_PID" ] && kill -0 "$BUS_PID" 2>/dev/null; then
        kill "$BUS_PID" 2>/dev/null
        wait "$BUS_PID" 2>/dev/null
    fi
}
trap 'stop_bus; cleanup' EXIT

start_x
export XDG_CACHE_HOME="$WORK/cache"
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/at-spi.log" 2>&1 &
BUS_PID=$!
bus_up() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; }
wait_for 10 bus_up || die "the AT-SPI bus did not start: $(cat "$WORK/at-spi.log")"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_game
find_named() { xdotool search --all --onlyvisible --pid "$GAME_PID" --name "^$1\$" 2>/dev/null | head -1; }
wait_for 10 find_named "Port client" >/dev/null || die "the main window never showed: $(tail -5 "$WORK/game.log")"
MAIN=$(find_named "Port client")
xdotool windowfocus --sync "$MAIN" 2>/dev/null
timeout -k 5 60 /usr/bin/python3 "$E2E_DIR/port_reader.py" "$GAME_PID" "$MAIN" "$WORK/game.log" || fail "the screen reader's client"
finish
