#!/usr/bin/env bash
# The end of a session loses nothing: after a record win, SIGTERM, SIGINT and SIGHUP close the
# game window as its window manager would (also under the About window and the exit question),
# the settings file holds the new best time and the status is 0; a lost X server still leaves
# the record in the file, also when the server stops reading before its connection ends. So do a
# signal and the X server's loss while the win message or the record message of a first win is
# open. A signal during the splash writes nothing; one that meets an unwritable settings file
# shows the error box and the game goes on, and a second one while that box is open ends the
# process at once. A signal the game was started with ignored stays so.
source "$(dirname "$0")/lib.sh" "$1"

start_x
prepare_pictures
OLD_BEST=500
seed_settings() { mkdir -p "$XDG_CONFIG_HOME" && printf '[Time]\nBest=%s\n' "$OLD_BEST" >"$SETTINGS"; }
record_saved() { # record_saved what: the file holds the time just won, not the old best
    local best
    best=$(saved_best)
    if [ -n "$best" ] && [ "$best" -ge 0 ] && [ "$best" -le "$WON_MAX" ] && [ "$best" != "$OLD_BEST" ]; then
        ok "$1: the record $best is saved"
    else
        fail "$1: the settings file holds '$best', expected the record won (0..$WON_MAX)"
    fi
}

# 1. SIGTERM after a record win.
seed_settings
start_game_from_desktop
wait_for_game_window
win_game
kill -TERM "$GAME_PID"
wait_game_exit 5 || die "SIGTERM did not end the game"
check "SIGTERM: exit status 0" [ "$GAME_STATUS" = 0 ]
record_saved "SIGTERM"

# 2. SIGINT while the About window is open.
seed_settings
start_game_from_desktop
wait_for_game_window
win_game
click_at $((GX + 70)) $((GY + 28))
wait_message 5 || die "the banner did not open the About window"
kill -INT "$GAME_PID"
wait_game_exit 5 || die "SIGINT did not end the game under the About window"
check "SIGINT: exit status 0" [ "$GAME_STATUS" = 0 ]
record_saved "SIGINT under the About window"

# 3. SIGHUP while the exit question of a second game is open.
seed_settings
start_game_from_desktop
wait_for_game_window
win_game
key s
sleep 0.5
click_at $((GX + 33)) $((GY + 288))
wait_message 5 || die "no exit question"
kill -HUP "$GAME_PID"
wait_game_exit 5 || die "SIGHUP did not end the game under the exit question"
check "SIGHUP: exit status 0" [ "$GAME_STATUS" = 0 ]
record_saved "SIGHUP under the exit question"

# 3b. SIGTERM while either win message of a first-row win is open, with no settings file (any win
# is a record): the message closes, the win takes its record, and the close saves it.
for open_message in win record; do
    rm -f "$SETTINGS"
    start_game_from_desktop
    wait_for_game_window
    win_first_row
    [ "$open_message" = record ] && next_message
    kill -TERM "$GAME_PID"
    wait_game_exit 5 || die "SIGTERM did not end the game under the $open_message message"
    check "SIGTERM under the $open_message message: exit status 0" [ "$GAME_STATUS" = 0 ]
    record_saved "SIGTERM under the $open_message message"
done

# 4. A signal during the splash ends the run, and nothing is written.
rm -f "$SETTINGS"
start_game_from_desktop
wait_for 5 window_of_size 243x167 >/dev/null || die "the splash never showed"
kill -TERM "$GAME_PID"
wait_game_exit 5 || die "SIGTERM during the splash did not end the run"
check "splash: exit status 0" [ "$GAME_STATUS" = 0 ]
check "splash: no settings file written" [ ! -e "$SETTINGS" ]

# 5. Started with SIGHUP ignored (nohup): it stays ignored.
start_game_from_desktop --ignore-signal=HUP
wait_for_game_window
kill -HUP "$GAME_PID"
sleep 0.5
check "an ignored SIGHUP changes nothing" game_running
check "and closes no window" window_visible "$GAME_WIN"
kill -TERM "$GAME_PID"
wait_game_exit 5 || die "SIGTERM did not end the game"
check "SIGTERM still closes it: exit status 0" [ "$GAME_STATUS" = 0 ]

# 6. A settings location that cannot be written: the error box, the game goes on, and once the
# location is writable again the next signal saves.
BLOCKED="$WORK/blocked"
: >"$BLOCKED"
XDG_CONFIG_HOME="$BLOCKED" start_game_from_desktop
wait_for_game_window
kill -TERM "$GAME_PID"
wait_message 5 || die "no error box after a failed save"
check "error box titled Zoravel" [ "$(window_name "$MSG")" = Zoravel ]
key Return
check "error box dismissed" wait_for 3 only_game_window
sleep 0.3
check "the game goes on after the failed close" game_running
rm -f "$BLOCKED"
mkdir -p "$BLOCKED"
kill -TERM "$GAME_PID"
wait_game_exit 5 || die "SIGTERM did not end the game once the file could be written"
check "writable again: exit status 0" [ "$GAME_STATUS" = 0 ]
check "writable again: the best time is saved" grep -q '^Best=999' "$BLOCKED/Zoravel.Ini"

# 7. A second signal while the first close is in its error box ends the process at once.
rm -rf "$BLOCKED"
: >"$BLOCKED"
XDG_CONFIG_HOME="$BLOCKED" start_game_from_desktop
wait_for_game_window
kill -TERM "$GAME_PID"
wait_message 5 || die "no error box after a failed save"
kill -TERM "$GAME_PID"
wait_game_exit 2 || die "a second SIGTERM in the error box did not end the game"
check "the second signal ends it by that signal (status 143)" [ "$GAME_STATUS" = 143 ]

# 8. The X server goes away after a record win: Qt ends the process, the record is in the file.
seed_settings
start_game_from_desktop
wait_for_game_window
win_game
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null
XVFB_PID=
wait_game_exit 5 || die "the game outlived its X server"
log "status after the X server went away: $GAME_STATUS"
record_saved "X server killed"

# 9. The X server goes away while a win message of a first win is open, before or after the win
# has taken its record: the record is in the file.
for open_message in win record; do
    rm -f "$SETTINGS" "$WORK/displayfd"
    start_x
    start_game_from_desktop
    wait_for_game_window
    win_first_row
    [ "$open_message" = record ] && next_message
    kill "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
    wait_game_exit 5 || die "the game outlived its X server under the $open_message message"
    log "status after the X server went away under the $open_message message: $GAME_STATUS"
    record_saved "X server killed under the $open_message message"
done

# 10. After a record win, the X server's end stops taking the game's requests, as a dying
# server's does before its socket closes, while its events still come: the game's next paint
# fails to write, which must end it as a lost display does (status 1, the record saved), not
# kill it by SIGPIPE first.
seed_settings
rm -f "$WORK/displayfd"
start_x
python3 "$E2E_DIR/xproxy.py" >"$WORK/xproxy.out" 2>"$WORK/xproxy.log" &
PROXY_PID=$!
wait_for 5 test -s "$WORK/xproxy.out" || die "the display proxy did not start: $(cat "$WORK/xproxy.log")"
start_game_from_desktop DISPLAY=":$(head -1 "$WORK/xproxy.out")"
wait_for_game_window
win_game
kill -USR1 "$PROXY_PID"
wait_for 5 grep -qx deaf "$WORK/xproxy.out" || die "the display proxy did not stop taking the game's requests"
key s # a new game: the board is painted again
ENDED=0
wait_game_exit 5 && ENDED=1
kill -USR2 "$PROXY_PID"
wait "$PROXY_PID" 2>/dev/null
[ "$ENDED" = 1 ] || wait_game_exit 5 || die "the game outlived its X server after writing to it"
log "status after a write to an X server that has stopped reading: $GAME_STATUS"
check "a write to an X server that has stopped reading ends the game by itself" [ "$ENDED" = 1 ]
check "and as a lost display does: status 1, not killed by SIGPIPE (141)" [ "$GAME_STATUS" = 1 ]
record_saved "a write to an X server that has stopped reading"
finish
