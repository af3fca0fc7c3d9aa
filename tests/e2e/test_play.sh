#!/usr/bin/env bash
# A whole game with real input: started with the Start button, a row entered by double-clicks
# and scored, the answer flashed by the reveal key, paused and resumed, won; the win and record
# messages dismissed with Enter; a second game started with the S key, in which keys the game
# does not know change nothing and a held 6 enters once; the exit image asks during a running
# game, Yes leaves with status 0, and the settings file holds the time.
source "$(dirname "$0")/lib.sh" "$1"

start_x
prepare_pictures
start_game
wait_for_game_window
sleep 0.2

# Start with the button.
click_at $((GX + 70)) $((GY + 200))
T0=$(now_ms)
shot "$WORK/started.png"
expect_pixel "$WORK/started.png" $((GX + 300)) $((GY + 150)) ffffff "the check board turns white"
check "answer strip empty while playing" [ "$(strip_animals "$WORK/started.png")" = "0 0 0 0" ]

# The reveal key shows the answer for a moment only.
reveal_answer || die "the reveal key never showed the answer"
log "answer: ${ANSWER[*]}"
check "answer is four different animals" [ "$(printf '%s\n' "${ANSWER[@]}" | sort -u | wc -l)" = 4 ]
sleep 0.5
shot "$WORK/after-reveal.png"
check "the answer is gone again" [ "$(strip_animals "$WORK/after-reveal.png")" = "0 0 0 0" ]
expect_pixel "$WORK/after-reveal.png" $((GX + 150)) $((GY + 20)) ffffff "white strip after the reveal"

# Row 1: the answer backwards, every animal right and none in its place.
ROW1=("${ANSWER[3]}" "${ANSWER[2]}" "${ANSWER[1]}" "${ANSWER[0]}")
for a in "${ROW1[@]}"; do
    enter_animal "$a"
    sleep 0.15
done
sleep 0.2
shot "$WORK/row1.png"
for k in 1 2 3 4; do
    check "row 1 entry $k shows animal ${ROW1[k - 1]}" [ "$(board_entry "$WORK/row1.png" 1 "$k")" = "${ROW1[k - 1]}" ]
    check "row 1 mark $k is a question mark" [ "$(board_mark "$WORK/row1.png" 1 "$k")" = cross ]
done
check "row 2 still empty" [ "$(board_entry "$WORK/row1.png" 2 1)" = 0 ]
check "no message during play" only_game_window

# Pause with the button: the board hides, its frame stays; P resumes it with the row intact.
click_at $((GX + 95)) $((GY + 276))
sleep 0.2
shot "$WORK/paused.png"
check "paused: the board's area shows the tiles" board_shows_tiles "$WORK/paused.png"
expect_pixel "$WORK/paused.png" $((GX + 178)) $((GY + 150)) 004a6f "board frame stays while paused"
key p
sleep 0.2
shot "$WORK/resumed.png"
check "resumed: the board is back" [ "$(board_entry "$WORK/resumed.png" 1 1)" = "${ROW1[0]}" ]
check "resumed: its marks too" [ "$(board_mark "$WORK/resumed.png" 1 4)" = cross ]

# Row 2: the answer. The game is won.
for a in "${ANSWER[@]}"; do
    enter_animal "$a"
    sleep 0.15
done
T1=$(now_ms)
wait_message 5 || die "no win message"
check "win message titled Zoravel" [ "$(window_name "$MSG")" = Zoravel ]
shot "$WORK/win.png"
for k in 1 2 3 4; do
    check "row 2 mark $k is a tick" [ "$(board_mark "$WORK/win.png" 2 "$k")" = tick ]
done
key Return
check "win message dismissed" wait_for 3 window_gone "$MSG"
FIRST=$MSG
wait_message 5 || die "no record message"
check "record message is another box" [ "$MSG" != "$FIRST" ]
key Return
check "record message dismissed" wait_for 3 only_game_window
sleep 0.4
shot "$WORK/ended.png"
check "the game's end shows the answer on the strip" [ "$(strip_animals "$WORK/ended.png")" = "${ANSWER[*]}" ]
check "Enter on the messages did not start a new game: the rows stay" \
    [ "$(board_entry "$WORK/ended.png" 2 4)" = "${ANSWER[3]}" ]
WON_SECONDS=$(((T1 - T0) / 1000)) # wall time; the clock stood still while paused

# A second game with the S key: a fresh board, and it takes entries.
key s
sleep 0.3
shot "$WORK/second.png"
check "S started a new game: board cleared" [ "$(board_entry "$WORK/second.png" 1 1)" = 0 ]
check "strip cleared" [ "$(strip_animals "$WORK/second.png")" = "0 0 0 0" ]
enter_animal 5
sleep 0.2
shot "$WORK/second-entry.png"
check "second game takes an entry" [ "$(board_entry "$WORK/second-entry.png" 1 1)" = 5 ]

# Keys the game does not know leave the board and the strip as they are, Ctrl held or not (cut
# to 16 bits, F2 to F7 were the animals and Ctrl+F34 was Ctrl+Q).
board_and_strip() { # board_and_strip SHOT OUT: the two areas side by side
    crop "$1" 258 255 $((GX + 180)) $((GY + 46)) "$WORK/board-area.png"
    crop "$1" 113 26 $((GX + 137)) $((GY + 10)) "$WORK/strip-area.png"
    "$CONVERT" "$WORK/board-area.png" "$WORK/strip-area.png" +append "$2"
}
board_and_strip "$WORK/second-entry.png" "$WORK/keys-before.png"
for k in F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 Home End Left Right Up Down Prior Next Insert Delete \
    XF86AudioRaiseVolume XF86AudioPlay F34 ctrl+F2 ctrl+F7 ctrl+F34; do
    key "$k"
done
sleep 0.3
shot "$WORK/keys.png"
board_and_strip "$WORK/keys.png" "$WORK/keys-after.png"
check "function, movement and media keys leave the board and the strip unchanged" \
    same_image "$WORK/keys-before.png" "$WORK/keys-after.png"
check "nor do they ask anything" only_game_window

# A held 6 ends row 1 once: the server's auto-repeat must not start row 2 with it.
xset r on && xset r rate 250 30
check "the server repeats a held key" bash -c 'xset q | grep -q "auto repeat:  on" && xset q | grep -q "repeat rate:  30"'
reveal_answer || die "the reveal key never showed the answer"
HELD_ROW=(5 1 2 6)
[ "${ANSWER[*]}" = "5 1 2 6" ] && HELD_ROW=(5 2 1 6) # a row that does not win
key "${HELD_ROW[1]}"
key "${HELD_ROW[2]}"
xdotool keydown 6
sleep 1.5
xdotool keyup 6
sleep 0.3
shot "$WORK/held.png"
for k in 1 2 3 4; do
    check "row 1 entry $k shows animal ${HELD_ROW[k - 1]}" [ "$(board_entry "$WORK/held.png" 1 "$k")" = "${HELD_ROW[k - 1]}" ]
done
check "row 1 is scored" [ "$(board_mark "$WORK/held.png" 1 1)" != none ]
check "the held 6 left row 2 empty" [ "$(board_entry "$WORK/held.png" 2 1)" = 0 ]

# Leaving during the game asks first; Enter answers Yes (the default).
click_at $((GX + 33)) $((GY + 288))
wait_message 5 || die "no exit question"
check "exit question titled Exit" [ "$(window_name "$MSG")" = Exit ]
question_owned_by_game() { xprop -id "$MSG" WM_TRANSIENT_FOR | grep -qi "window id # $(printf '0x%x' "$GAME_WIN")\$"; }
check "exit question belongs to the game window" question_owned_by_game
check "the game is still running under the question" game_running
key Return
wait_game_exit 5 || die "Yes did not end the game"
check "exit status 0" [ "$GAME_STATUS" = 0 ]
BEST=$(sed -n 's/^Best=\([0-9]*\).*/\1/p' "$SETTINGS")
log "won in about $WON_SECONDS s; saved best time: $BEST"
best_is_won_time() { [ -n "$BEST" ] && [ "$BEST" -ge $((WON_SECONDS - 4)) ] && [ "$BEST" -le $((WON_SECONDS + 1)) ]; }
check "settings file holds the won game's time" best_is_won_time
finish
