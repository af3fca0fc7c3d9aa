#!/usr/bin/env bash
# The Qt port's windows with a small client of its own (tests/qt/port_client.cpp), by real input:
# the frameless main window opens centred with the client's pixels, the splash above it with no
# task-list entry, the dialog owned by the main window; a double click is told as the second
# press, a held key as repeats; the move handle moves the window (by the window manager where
# there is one); the window manager's close request reaches the client beneath a modal window.
CLIENT=${ZORAVEL_PORT_CLIENT:-$(dirname "$1")/tests/e2e_port_client}
source "$(dirname "$0")/lib.sh" "$CLIENT"
[ -x "$CLIENT" ] || die "the port's client $CLIENT is missing (built with the tests)"
[ -x "$WMCLOSE" ] || die "helper $WMCLOSE is missing (built with the tests)"

start_x
start_game
said() { grep -qxF "$1" "$WORK/game.log"; }
find_named() { xdotool search --all --onlyvisible --pid "$GAME_PID" --name "^$1\$" 2>/dev/null | head -1; }
wait_for 10 find_named "Port client" >/dev/null || die "the main window never showed: $(tail -5 "$WORK/game.log")"
wait_for 5 find_named Owned >/dev/null || die "the dialog never showed"
wait_for 5 window_of_size 120x60 >/dev/null || die "the splash never showed"
MAIN=$(find_named "Port client")
DIALOG=$(find_named Owned)
SPLASH=$(window_of_size 120x60)
sleep 0.3

check "main window centred by its client area" [ "$(geometry "$MAIN")" = "412 309 200 150" ]
check "splash centred" [ "$(geometry "$SPLASH")" = "452 354 120 60" ]
check "the splash is one" bash -c "xprop -id $SPLASH _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_SPLASH"
check "the dialog belongs to the main window" belongs_to "$DIALOG" "$MAIN"
if under_wm; then
    check "main window without a frame" [ "$(frame_extents "$MAIN")" = "0, 0, 0, 0" ]
    check "the dialog has a frame" [ "$(frame_extents "$DIALOG")" != "0, 0, 0, 0" ]
    check "one task-list entry: the main window" [ "$(task_list_entries)" = "$(hex_id "$MAIN")" ]
    check "the splash stays above the dialog" stacked_above "$SPLASH" "$DIALOG"
fi
shot "$WORK/start.png"
expect_pixel "$WORK/start.png" 414 311 3366cc "the main window's pixels"
expect_pixel "$WORK/start.png" 609 311 cc3333 "its move handle"
expect_pixel "$WORK/start.png" 512 384 33cc66 "the splash above the others"

# A real double click: press, release, press, release.
double_click_at 432 450
check "the second press is the double click's" wait_for 3 said "down 0 20,141 double"
check "the first is a press of its own" said "down 0 20,141"

# A held key: X repeats it as releases and presses.
xdotool windowfocus --sync "$MAIN" 2>/dev/null
xdotool keydown 1
sleep 1
xdotool keyup 1
check "the held key's first press" wait_for 3 said "key 49 first"
check "and its repeats" said "key 49 repeat"
check "one first press only" [ "$(grep -cxF "key 49 first" "$WORK/game.log")" = 1 ]

# The move handle, dragged with the button held.
pointer_to 602 319
xdotool mousedown 1
for step in 1 2 3 4 5; do
    pointer_to $((602 - 30 * step)) $((319 - 20 * step))
    sleep 0.05
done
sleep 0.2
xdotool mouseup 1
sleep 0.3
check "the window followed the handle" [ "$(geometry "$MAIN")" = "262 209 200 150" ]
check "the move has ended" wait_for 3 said moved

# The window manager's close request to the main window beneath a modal dialog.
xdotool windowfocus --sync "$MAIN" 2>/dev/null
xdotool key m
check "the modal window opened" wait_for 3 said modal
wait_for 5 find_named Modal >/dev/null || die "the modal window never showed"
MODAL=$(find_named Modal)
check "it belongs to the main window" belongs_to "$MODAL" "$MAIN"
under_wm && check "the window manager knows it modal" wait_for 3 has_state "$MODAL" _NET_WM_STATE_MODAL
"$WMCLOSE" "$MAIN"
check "the close request reaches the client" wait_for 3 said "close Port client"
"$WMCLOSE" "$DIALOG"
check "and to the owned dialog beneath it" wait_for 3 said "close Owned"
"$WMCLOSE" "$MODAL"
check "and the modal window's own" wait_for 3 said "close Modal"
finish
