#!/usr/bin/env bash
# The other ways out: the window system's close request (Alt+F4 or a task list's close, as a
# window manager delivers it) saves the best time even during a game and asks nothing; the
# splash's close request ends the run without writing the settings file; a settings file that
# cannot be written shows the error box and keeps the game open. A close request while About, the
# win message or the record message is open closes that window and then the game window, and
# the file holds the record just won; under a window manager also the task list's close.
source "$(dirname "$0")/lib.sh" "$1"

[ -x "$WMCLOSE" ] || die "helper $WMCLOSE is missing (built with the tests)"
start_x
prepare_pictures

# 1. Close request to the game window during a running game.
start_game
wait_for_game_window
click_at $((GX + 70)) $((GY + 200)) # Start
sleep 1.2
"$WMCLOSE" "$GAME_WIN"
wait_game_exit 5 || die "the close request did not end the game"
check "close request: exit status 0" [ "$GAME_STATUS" = 0 ]
check "close request: best time saved" grep -q '^Best=999' "$SETTINGS"

# 1b. Close request to the game window while a modal window is open over it, after or during a
# first-row win with no settings file (any win is a record).
record_saved() { # record_saved what
    local best
    best=$(saved_best)
    if [ -n "$best" ] && [ "$best" -ge 0 ] && [ "$best" -le "$WON_MAX" ]; then
        ok "$1: the record $best is saved"
    else
        fail "$1: the settings file holds '$best', expected the record won (0..$WON_MAX)"
    fi
}
cases="about win record"
under_wm && cases="$cases task-list:about task-list:win"
for c in $cases; do
    how=; open_window=$c
    case $c in task-list:*) how=--task-list open_window=${c#task-list:} ;; esac
    rm -f "$SETTINGS"
    start_game
    wait_for_game_window
    win_first_row
    case $open_window in
    record) next_message ;;
    about)
        next_message
        key Return
        wait_for 3 only_game_window || die "the record message stays"
        click_at $((GX + 70)) $((GY + 28))
        wait_message 5 || die "the banner did not open the About window"
        ;;
    esac
    "$WMCLOSE" $how "$GAME_WIN"
    wait_game_exit 5 || die "$c: the close request did not end the game"
    check "$c: exit status 0" [ "$GAME_STATUS" = 0 ]
    record_saved "$c"
done

# 2. Close request to the splash: the run ends, nothing is written, no game window appears.
rm -f "$SETTINGS"
start_game
wait_for 5 window_of_size 243x167 >/dev/null || die "the splash never showed"
SPLASH=$(window_of_size 243x167)
sleep 0.3
"$WMCLOSE" "$SPLASH"
wait_game_exit 5 || die "closing the splash did not end the run"
check "splash close: exit status 0" [ "$GAME_STATUS" = 0 ]
check "splash close: no settings file written" [ ! -e "$SETTINGS" ]

# 3. A settings location that cannot be written: the error box, and the game stays.
BLOCKER="$WORK/not-a-directory"
: >"$BLOCKER"
XDG_CONFIG_HOME="$BLOCKER" start_game
wait_for_game_window
click_at $((GX + 33)) $((GY + 288)) # the exit image, no game running: no question
wait_message 5 || die "no error box after a failed save"
check "error box titled Zoravel" [ "$(window_name "$MSG")" = Zoravel ]
check "the game is still running" game_running
key Return
check "error box dismissed" wait_for 3 only_game_window
sleep 0.3
check "the game window stays open" window_visible "$GAME_WIN"
check "and the game goes on" game_running
# The game is still playable after the error.
click_at $((GX + 70)) $((GY + 200))
sleep 0.3
shot "$WORK/after-error.png"
expect_pixel "$WORK/after-error.png" $((GX + 300)) $((GY + 150)) ffffff "a new game starts after the error"
# The close request fails the same way.
"$WMCLOSE" "$GAME_WIN"
wait_message 5 || die "no error box after a failed save on the close request"
key Return
check "error box dismissed again" wait_for 3 only_game_window
check "still running after the second failure" game_running
finish
