#!/usr/bin/env bash
# The command line is not read: with the toolkit's own options (window title, mirrored layout,
# another platform or display, a window geometry) the splash and the game window show where and
# as they do without arguments, the game window keeps its title, and the exit image ends the
# process with status 0.
source "$(dirname "$0")/lib.sh" "$1"

start_x
pointer_to 5 5 # off the windows: no tooltip in the pictures

# run_with ARGS...: one run; its game window's picture goes to $WORK/window.png.
run_with() {
    local what="zoravel $*"
    start_game_with "$@"
    if ! wait_for 5 window_of_size 243x167 >/dev/null; then
        fail "$what: the splash never showed"
        stop_game
        return 1
    fi
    check "$what: splash centred" [ "$(geometry "$(window_of_size 243x167)")" = "390 300 243 167" ]
    if ! wait_for 10 window_of_size 447x315 >/dev/null; then
        fail "$what: the game window never showed"
        stop_game
        return 1
    fi
    GAME_WIN=$(window_of_size 447x315)
    game_origin
    check "$what: game window centred" [ "$(geometry "$GAME_WIN")" = "288 226 447 315" ]
    check "$what: game window titled Zoravel" [ "$(window_name "$GAME_WIN")" = Zoravel ]
    sleep 0.3
    shot "$WORK/screen.png"
    crop "$WORK/screen.png" 447 315 "$GX" "$GY" "$WORK/window.png"
    click_at $((GX + 33)) $((GY + 288))
    if ! wait_game_exit 5; then
        fail "$what: the exit image did not end the game"
        stop_game
        return 1
    fi
    check "$what: exit status 0" [ "$GAME_STATUS" = 0 ]
    pointer_to 5 5
}

run_with || die "the game does not run without arguments"
mv "$WORK/window.png" "$WORK/plain.png"
for args in "-qwindowtitle Hacked -reverse" "-platform offscreen" "-display :999" "-qwindowgeometry 200x100+10+20"; do
    # shellcheck disable=SC2086 # one word an argument
    run_with $args && check "zoravel $args: the game window looks as without arguments (legends not mirrored)" \
        same_image "$WORK/window.png" "$WORK/plain.png"
done
finish
