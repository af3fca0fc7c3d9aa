#!/usr/bin/env bash
# Natively on Wayland (weston, Qt's wayland plugin, no X display): under the headless back end
# the splash and then the game window show where the compositor put them, each pixel for pixel
# as under X, and SIGTERM closes the game window, which saves; under weston's X11 back end, whose
# window takes real input, a drag on the move handle is the compositor's move (the game cannot
# place itself there), the window stays where dropped, and the exit image saves and ends it.
source "$(dirname "$0")/lib.sh" "$1"

[ -x "$FINDIMAGE" ] || die "helper $FINDIMAGE is missing (built with the tests)"
command -v weston >/dev/null || die "weston is not installed (tools/setup.sh installs it)"
PLUGINS=$(qtpaths6 --plugin-dir 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
[ -e "$PLUGINS/platforms/libqwayland-generic.so" ] || die "Qt's wayland plugin is missing (qt6-wayland)"

# The pictures to look for, as the game draws them under X: the splash, and the game window
# with the keyboard (Start has its focus mark) and without it.
start_x
pointer_to 1000 740 # away from the windows: no tooltip in the pictures
start_game
wait_for 5 window_of_size 243x167 >/dev/null || die "the splash never showed under X"
SPLASH=$(window_of_size 243x167)
sleep 0.3
"$IMPORT" -window "$SPLASH" "$WORK/splash-want.png"
wait_for_game_window
sleep 0.3
"$IMPORT" -window "$GAME_WIN" "$WORK/active-want.png"
xmessage -geometry +0+0 "elsewhere" >/dev/null 2>&1 &
OTHER_PID=$!
trap 'kill $OTHER_PID 2>/dev/null; cleanup' EXIT
other_program() { xdotool search --classname xmessage 2>/dev/null | head -1; }
wait_for 5 other_program >/dev/null || die "the other program's window never showed"
xdotool windowfocus --sync "$(other_program)"
sleep 0.3
"$IMPORT" -window "$GAME_WIN" "$WORK/inactive-want.png"
check "the reference pictures differ by the focus mark only" bash -c "! $COMPARE -metric AE '$WORK/active-want.png' '$WORK/inactive-want.png' null: 2>/dev/null"
kill "$OTHER_PID"
click_at $((GX + 33)) $((GY + 288))
wait_game_exit 5 || die "the game under X did not end"

# 1. Headless: the pictures, and the end by signal.
rm -f "$SETTINGS"
start_weston headless-backend.so --width=1024 --height=768
start_game_wayland
wait_for 5 wl_find "$WORK/splash-want.png" || die "the splash never showed on Wayland"
ok "the splash shows on Wayland, pixel for pixel, at $AT (the compositor's place)"
SPLASH_AT=$AT
check "no X window of the game" [ -z "$(xdotool search --pid "$GAME_PID" 2>/dev/null)" ]
wait_for 10 wl_find "$WORK/inactive-want.png" || die "the game window never showed on Wayland"
ok "the game window shows on Wayland, pixel for pixel, at $AT"
check "and the splash is gone" wait_for 3 wl_absent "$WORK/splash-want.png"
log "splash at $SPLASH_AT, game window at $AT"
check "settings not written before the close" [ ! -e "$SETTINGS" ]
kill -TERM "$GAME_PID"
wait_game_exit 5 || die "SIGTERM did not end the game on Wayland"
check "SIGTERM on Wayland: exit status 0" [ "$GAME_STATUS" = 0 ]
check "SIGTERM on Wayland: the best time is saved" grep -q '^Best=999' "$SETTINGS"
stop_weston

# 2. Weston in a window of the X server, so that xdotool's pointer is the compositor's pointer.
rm -f "$SETTINGS"
start_weston x11-backend.so --width=800 --height=600
WESTON_WIN=$(sed -n 's/^.*x11 output .*, window id \([0-9]*\)$/\1/p' "$WORK/weston.log" | head -1)
[ -n "$WESTON_WIN" ] || die "weston's X window is missing"
set -- $(geometry "$WESTON_WIN")
WX=$1 WY=$2
[ "$WX $WY" = "0 0" ] || die "weston's X window is at $WX,$WY, not in the screen's corner"
# Its pointer follows the X pointer's motion from wherever it was; a move onto the screen's
# corner puts both on the output's corner, and from there they go together.
pointer_to 799 599
pointer_to 0 0
pointer_to 799 16 # on weston's panel, where no window goes
start_game_wayland
wait_for 10 wl_find "$WORK/active-want.png" || die "the game window never showed under weston on X"
set -- $AT
GX0=$1 GY0=$2
ok "the game window shows with the keyboard, pixel for pixel, at $GX0,$GY0"
check "no X window of the game" [ -z "$(xdotool search --pid "$GAME_PID" 2>/dev/null)" ]
# Drag the handle towards the middle of the output, so that the window stays inside it.
DX=$(( GX0 > 176 ? -120 : 120 )) DY=$(( GY0 > 160 ? -70 : 70 ))
HX=$((WX + GX0 + 421)) HY=$((WY + GY0 + 20))
pointer_to $HX $HY
sleep 0.2
xdotool mousedown 1
for step in 1 2 3 4 5; do
    pointer_to $((HX + DX * step / 5)) $((HY + DY * step / 5))
    sleep 0.05
done
sleep 0.2
xdotool mouseup 1
sleep 0.2
pointer_to 799 16
sleep 0.3
wl_find "$WORK/active-want.png" || die "the game window is lost after the drag"
check "the compositor moved the window by the pointer's way" [ "$AT" = "$((GX0 + DX)) $((GY0 + DY))" ]
sleep 0.5
wl_find "$WORK/active-want.png" || die "the game window is lost"
check "it stays where dropped" [ "$AT" = "$((GX0 + DX)) $((GY0 + DY))" ]
set -- $AT
click_at $((WX + $1 + 33)) $((WY + $2 + 288)) # the exit image, no game running
wait_game_exit 5 || die "the exit image did not end the game on Wayland"
check "exit image on Wayland: exit status 0" [ "$GAME_STATUS" = 0 ]
check "exit image on Wayland: the best time is saved" grep -q '^Best=999' "$SETTINGS"

# 3. A record won, then the compositor goes away: Qt ends the process, the record is in the file.
# (Weston's output is the corner of the X screen, so the X screenshots of the reveal see it.)
prepare_pictures
rm -f "$SETTINGS" # the best time 999, as in the picture to find
pointer_to 799 16
start_game_wayland
wait_for 10 wl_find "$WORK/active-want.png" || die "the game window never showed"
set -- $AT
GX=$1 GY=$2
click_at $((GX + 70)) $((GY + 200))
T0=$(now_ms)
reveal_answer || die "the reveal key never showed the answer on Wayland"
for a in "${ANSWER[@]}"; do
    enter_animal "$a"
    sleep 0.15
done
WON_MAX=$((($(now_ms) - T0) / 1000 + 1))
sleep 0.5
key Return # the win message
sleep 0.5
key Return # the record message
sleep 0.3
stop_weston
wait_game_exit 5 || die "the game outlived its compositor"
log "status after the compositor went away: $GAME_STATUS"
BEST=$(saved_best)
record_in_file() { [ -n "$BEST" ] && [ "$BEST" -le "$WON_MAX" ]; }
check "compositor gone: the record won is saved (Best=$BEST)" record_in_file
finish
