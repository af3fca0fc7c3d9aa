#!/usr/bin/env bash
# Where idle play with Orca running goes, in the session bench/orca_idle.sh makes: the events the
# game sends and the calls Orca makes back while the clock runs (dbus-monitor on the AT-SPI bus),
# then what one call costs the program that answers it, the game and the repainting box alike
# (CPU time of a few hundred Get calls of a Name, one every 10 ms).
#   env -u DISPLAY -u NO_AT_BRIDGE -u GSETTINGS_BACKEND \
#       bash bench/orca_calls.sh BUILD/zoravel BUILD/bench/repaint_only [IDLE_S] [CALLS]
source "$(dirname "$0")/../tests/e2e/orca.sh" "$@"
REPAINT=$2 IDLE_S=${3:-10} CALLS=${4:-400}
PY=/usr/bin/python3 # the one Orca runs on, with GObject's bindings

a11y_address() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
        sed -n 's/.*string "\(.*\)"/\1/p'
}
cpu_ns() { awk '{s += $1} END {print s}' /proc/"$1"/task/*/schedstat; }
bus_name_of() { busctl --address="$A11Y" list 2>/dev/null | awk -v p="$1" '$2 == p {print $1; exit}'; }

# CPU time of process $1 (on the bus as $2) answering CALLS Get calls of object $3's Name:
# microseconds a call.
call_cost() {
    local before after
    before=$(cpu_ns "$1")
    "$PY" - "$A11Y" "$2" "$3" "$CALLS" <<'EOF' || return 1
import sys, time
from gi.repository import Gio, GLib
address, name, path, n = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
bus = Gio.DBusConnection.new_for_address_sync(
    address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
for _ in range(n):
    bus.call_sync(name, path, "org.freedesktop.DBus.Properties", "Get",
                  GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")), None, 0, 1000, None)
    time.sleep(0.01)
EOF
    after=$(cpu_ns "$1")
    echo $(((after - before) / 1000 / CALLS))
}

start_orca
A11Y=$(a11y_address)
[ -n "$A11Y" ] || die "no AT-SPI bus"
start_game_for_orca
key s
sleep 1
GAME_BUS=$(bus_name_of "$GAME_PID")
[ -n "$GAME_BUS" ] || fail "the game is not on the AT-SPI bus"
dbus-monitor --address "$A11Y" >"$WORK/monitor.txt" 2>&1 &
MONITOR_PID=$!
sleep "$IDLE_S"
kill "$MONITOR_PID"
wait "$MONITOR_PID" 2>/dev/null

echo "In $IDLE_S s of idle play, the game's events (member, detail):"
awk -v g="$GAME_BUS" '/^signal/ && index($0, "sender=" g " ") {m = $0; sub(/.*member=/, "", m); getline d;
    gsub(/^ *string "|"$/, "", d); print "  " m " " d}' "$WORK/monitor.txt" | sort | uniq -c
echo "and the calls made to it (path, interface, member, the property asked):"
awk -v g="$GAME_BUS" '/^method call/ && index($0, "destination=" g " ") {line = $0
    p = line; sub(/.*path=/, "", p); sub(/;.*/, "", p)
    m = line; sub(/.*interface=/, "", m); sub(/; member=/, ".", m); prop = ""
    if (m ~ /Properties.Get$/) {getline; getline prop; gsub(/^ *string "|"$/, "", prop)}
    print "  " p " " m " " prop}' "$WORK/monitor.txt" | sort | uniq -c | sort -rn
n=$(grep -c "^method call.*destination=$GAME_BUS " "$WORK/monitor.txt")
echo "calls a second: $(awk -v n="$n" -v s="$IDLE_S" 'BEGIN {printf "%.1f", n / s}')"

ROOT=/org/a11y/atspi/accessible/root
# The node whose text the clock changes: the source of the game's first text event.
CLOCK=$(awk -v g="$GAME_BUS" '/^signal/ && index($0, "sender=" g " ") && /member=TextChanged/ {
    sub(/.*path=/, ""); sub(/;.*/, ""); print; exit}' "$WORK/monitor.txt")
# The costs are taken with the clock stopped, in a game started anew (its nodes are made in the same
# order, so the clock's has the same path), as Orca's own calls would come on top of them.
stop_game
start_game_for_orca
GAME_BUS=$(bus_name_of "$GAME_PID")
wait_quiet 1
echo "CPU time of one call answered (us): game, the application's name $(call_cost "$GAME_PID" "$GAME_BUS" $ROOT)"
[ -z "$CLOCK" ] || echo "CPU time of one call answered (us): game, the clock's name $(call_cost "$GAME_PID" "$GAME_BUS" "$CLOCK")"
stop_game
"$REPAINT" >"$WORK/repaint.log" 2>&1 &
BOX_PID=$!
for _ in $(seq 100); do BOX_BUS=$(bus_name_of "$BOX_PID"); [ -n "$BOX_BUS" ] && break; sleep 0.05; done
[ -n "$BOX_BUS" ] || fail "the box is not on the AT-SPI bus"
sleep 1
echo "CPU time of one call answered (us): repainting box, the application's name $(call_cost "$BOX_PID" "$BOX_BUS" $ROOT)"
stop_process "$BOX_PID"
finish
