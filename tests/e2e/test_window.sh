#!/usr/bin/env bash
# Moving the frameless window by its handle (left button only; without a window manager the game
# follows the pointer itself) and the About window: opened by the banner, centred, its size and
# look, closed by Esc, Enter and its OK button, reopened where it was left, the clock running on.
source "$(dirname "$0")/lib.sh" "$1"

start_x
start_game
wait_for_game_window

# Right and middle buttons on the handle do nothing.
HX=$((GX + 421)) HY=$((GY + 20))
for b in 3 2; do
    pointer_to $HX $HY
    xdotool mousedown $b
    pointer_to $((HX - 100)) $((HY + 50))
    xdotool mouseup $b
    sleep 0.2
    check "button $b on the handle does not move the window" [ "$(geometry "$GAME_WIN")" = "288 226 447 315" ]
done
# A left drag moves the whole window by the pointer's way, and it stays where dropped.
pointer_to $HX $HY
xdotool mousedown 1
for step in 1 2 3 4 5; do
    pointer_to $((HX - 30 * step)) $((HY - 20 * step))
    sleep 0.03
done
sleep 0.1
check "the window follows the held button" [ "$(geometry "$GAME_WIN")" = "138 126 447 315" ]
xdotool mouseup 1
sleep 0.1
pointer_to 900 700
sleep 0.2
check "dropped where released" [ "$(geometry "$GAME_WIN")" = "138 126 447 315" ]
game_origin
shot "$WORK/moved.png"
expect_pixel "$WORK/moved.png" "$GX" $((GY + 150)) 009fec "the moved window is painted whole (rim)"
expect_pixel "$WORK/moved.png" $((GX + 150)) $((GY + 44)) ffffff "and its wells"

# Start a game, then open the About window from the banner.
click_at $((GX + 70)) $((GY + 200))
click_at $((GX + 70)) $((GY + 28))
wait_message 5 || die "the banner did not open the About window"
ABOUT=$MSG
check "About titled 'About Zoravel'" [ "$(window_name "$ABOUT")" = "About Zoravel" ]
# Centred as the player sees it: with the window manager's frame, where it gives one.
about_place() { # the client area's place that centres About's frame: "X Y"
    local e
    e=$(frame_extents "$ABOUT" | tr -d ,)
    set -- ${e:-0 0 0 0}
    echo $(((1024 - 291 - $1 - $2) / 2 + $1)) $(((768 - 238 - $3 - $4) / 2 + $3))
}
about_centred() { [ "$(geometry "$ABOUT")" = "$(about_place) 291 238" ]; }
check "About centred, 291 x 238" wait_for 2 about_centred
read -r AX AY < <(about_place)
about_owner_is_game() { xprop -id "$ABOUT" WM_TRANSIENT_FOR | grep -qi "window id # $(printf '0x%x' "$GAME_WIN")\$"; }
check "About belongs to the game window (no task-list entry)" about_owner_is_game
check "About is a dialog" bash -c "xprop -id $ABOUT _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG"
shot "$WORK/about.png"
crop "$WORK/about.png" 123 39 $((AX + 15)) $((AY + 11)) "$WORK/about-banner.png"
"$CONVERT" "$REPO/assets/quennick.bmp" "$WORK/banner.png"
check "About shows the maker banner" same_image "$WORK/about-banner.png" "$WORK/banner.png"
crop "$WORK/about.png" 20 13 $((AX + 258)) $((AY + 159)) "$WORK/physmem.png"
check "a memory figure is written at the right of its box" [ "$("$CONVERT" "$WORK/physmem.png" -threshold 50% -negate -format '%[fx:mean>0]' info:)" = 1 ]
# The clock goes on while the About window is open.
crop "$WORK/about.png" 29 19 $((GX + 258)) $((GY + 14)) "$WORK/clock1.png"
sleep 2.1
shot "$WORK/about2.png"
crop "$WORK/about2.png" 29 19 $((GX + 258)) $((GY + 14)) "$WORK/clock2.png"
check "the clock advances under the About window" bash -c "! $COMPARE -metric AE '$WORK/clock1.png' '$WORK/clock2.png' null: 2>/dev/null"
# The game window takes no input meanwhile: the exit image does nothing.
click_at $((GX + 33)) $((GY + 288))
sleep 0.3
check "the game window is blocked while About is open" [ "$(visible_windows | wc -l)" = 2 ]
check "About is still open" window_visible "$ABOUT"

key Escape
check "Esc closes About" wait_for 3 window_gone "$ABOUT"
# It reopens where it was left.
click_at $((GX + 70)) $((GY + 28))
wait_message 5 || die "About did not reopen"
xdotool windowmove "$MSG" 100 80
sleep 0.3
key Return
check "Enter closes About" wait_for 3 window_gone "$MSG"
click_at $((GX + 70)) $((GY + 28))
wait_message 5 || die "About did not reopen"
check "reopened where it was left" [ "$(geometry "$MSG")" = "100 80 291 238" ]
click_at $((100 + 206 + 37)) $((80 + 206 + 12)) # OK
check "OK closes About" wait_for 3 window_gone "$MSG"
check "the game goes on" game_running
finish
