#!/usr/bin/env bash
# Start-up and the way out: the splash, then the game window about 1.35 s later, both centred
# and of their sizes; the window's own surface on screen; one task-list entry; the exit image
# ends the process with status 0 and the best time is saved.
source "$(dirname "$0")/lib.sh" "$1"

start_x
start_game

wait_for 5 window_of_size 243x167 >/dev/null || die "the splash never showed"
SPLASH_SEEN=$(now_ms)
SPLASH=$(window_of_size 243x167)
check "splash centred at 390,300, 243 x 167" [ "$(geometry "$SPLASH")" = "390 300 243 167" ]
check "game window hidden while the splash shows" no_window_of_size 447x315
check "splash is a splash screen (no task-list entry)" bash -c "xprop -id $SPLASH _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_SPLASH"
check "splash stays on top" bash -c "xprop -id $SPLASH _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"

shot "$WORK/splash.png"
BORDER=$(pixel "$WORK/splash.png" 390 300)
check "splash border is grey (button shadow), not white" [ "$BORDER" != ffffff ]
for p in "391 301" "632 300" "631 465" "390 466" "500 301" "500 465"; do
    set -- $p
    expect_pixel "$WORK/splash.png" "$1" "$2" "$BORDER" "splash border, two pixels wide"
done
# The banner inside the border is the splash picture itself.
crop "$WORK/splash.png" 239 110 392 302 "$WORK/banner-shown.png"
crop "$REPO/assets/splash_banner.bmp" 239 110 2 2 "$WORK/banner-want.png"
check "splash banner shows the picture" same_image "$WORK/banner-shown.png" "$WORK/banner-want.png"
# Three text lines, each centred in its white box.
for top in 114 128 142; do
    crop "$WORK/splash.png" 210 14 $((390 + 17)) $((300 + top)) "$WORK/line.png"
    dark=$("$CONVERT" "$WORK/line.png" -threshold 50% -negate -format '%[fx:mean>0]' info:)
    check "splash text line at $top" [ "$dark" = 1 ]
    expect_pixel "$WORK/splash.png" $((390 + 18)) $((300 + top + 1)) ffffff "label box is white"
done

wait_for_game_window
GAME_SEEN=$(now_ms)
log "splash seen after $((SPLASH_SEEN - GAME_START_MS)) ms, game window after $((GAME_SEEN - GAME_START_MS)) ms"
check "game window shows no sooner than 1.35 s after start" [ $((GAME_SEEN - GAME_START_MS)) -ge 1350 ]
check "game window shows about 1.35 s after the splash (within 1.1..2.5 s)" \
    [ $((GAME_SEEN - SPLASH_SEEN)) -ge 1100 -a $((GAME_SEEN - SPLASH_SEEN)) -le 2500 ]
check "splash hidden with it" wait_for 1 window_gone "$SPLASH"
check "game window centred at 288,226, 447 x 315" [ "$(geometry "$GAME_WIN")" = "288 226 447 315" ]
check "game window titled Zoravel" [ "$(window_name "$GAME_WIN")" = Zoravel ]
check "one visible window" [ "$(visible_windows | wc -l)" = 1 ]
check "the game window is a normal window (its task-list entry)" bash -c "xprop -id $GAME_WIN _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_NORMAL"
check "no frame" [ "$(xwininfo -id "$GAME_WIN" | awk '/Border width/ {print $3}')" = 0 ]

sleep 0.3
shot "$WORK/window.png"
# Rim raised, frames sunken, white wells: the rectangles of the layout, on screen.
LIGHT=009fec
DARK=004a6f
at() { expect_pixel "$WORK/window.png" $((GX + $1)) $((GY + $2)) "$3" "$4"; }
at 0 150 $LIGHT "rim left"
at 1 150 $LIGHT "rim left, inner ring"
at 200 0 $LIGHT "rim top"
at 446 150 $DARK "rim right"
at 200 314 $DARK "rim bottom"
at 446 0 $DARK "rim top-right corner"
at 178 150 $DARK "check board frame left"
at 300 44 $DARK "check board frame top"
at 439 150 $LIGHT "check board frame right"
at 300 302 $LIGHT "check board frame bottom"
at 9 68 $DARK "question mark frame left"
at 28 68 $LIGHT "question mark frame right"
at 20 110 $DARK "tick frame top"
at 20 129 $LIGHT "tick frame bottom"
at 307 20 $DARK "logo frame left"
at 340 20 $LIGHT "logo frame right"
for top in 46 91 136 180 225 270; do
    at 135 $((top + 10)) $DARK "well frame left of the animal at $top"
    at 174 $((top + 10)) $LIGHT "well frame right"
    at 137 $((top + 10)) ffffff "well white"
    at 172 $((top - 2)) ffffff "well white above the animal"
done
# The tiles line up from the window's corner: the empty check board before the first game, the
# strip right of it (the last column's cut-off tile) and the strip below it (the last row's).
"$CONVERT" -size 447x315 "tile:$REPO/assets/background.bmp" "$WORK/tiled.png"
crop "$WORK/window.png" 258 255 $((GX + 180)) $((GY + 46)) "$WORK/board-shown.png"
crop "$WORK/tiled.png" 258 255 180 46 "$WORK/board-want.png"
check "tiles show inside the empty check board" same_image "$WORK/board-shown.png" "$WORK/board-want.png"
crop "$WORK/window.png" 5 250 $((GX + 440)) $((GY + 46)) "$WORK/right-shown.png"
crop "$WORK/tiled.png" 5 250 440 46 "$WORK/right-want.png"
check "last tile column, cut at the rim" same_image "$WORK/right-shown.png" "$WORK/right-want.png"
crop "$WORK/window.png" 250 10 $((GX + 180)) $((GY + 303)) "$WORK/bottom-shown.png"
crop "$WORK/tiled.png" 250 10 180 303 "$WORK/bottom-want.png"
check "last tile row, cut at the rim" same_image "$WORK/bottom-shown.png" "$WORK/bottom-want.png"
expect_pixel "$WORK/window.png" $((GX + 150)) $((GY + 20)) ffffff "empty answer strip"

# The splash never comes back.
sleep 1.2
check "splash stays hidden" window_gone "$SPLASH"
check "settings not written before leaving" [ ! -e "$SETTINGS" ]

# Leaving before any game: no question, status 0, best time saved.
click_at $((GX + 33)) $((GY + 288))
wait_game_exit 5 || die "the exit image did not end the game"
check "exit status 0" [ "$GAME_STATUS" = 0 ]
check "settings file holds the best time" grep -q '^Best=999' "$SETTINGS"
finish
