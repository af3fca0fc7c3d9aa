#!/usr/bin/env bash
# The game clock counts true seconds: a game won 60.25 s of wall time after its start reports 60
# (within one second) in the settings file, and the clock display showed that count at 60.25 s.
source "$(dirname "$0")/lib.sh" "$1"

start_x
prepare_pictures
start_game
wait_for_game_window
sleep 0.2

click_at $((GX + 70)) $((GY + 200))
T0=$(now_ms)
reveal_answer || die "the reveal key never showed the answer"
for a in "${ANSWER[@]:0:3}"; do
    enter_animal "$a"
    sleep 0.15
done

# Wait out the minute, then read the clock display just before the winning entry.
while [ $(($(now_ms) - T0)) -lt 60250 ]; do sleep 0.05; done
shot "$WORK/minute.png"
enter_animal "${ANSWER[3]}"
T1=$(now_ms)
log "winning entry $((T1 - T0)) ms after the start"
crop "$WORK/minute.png" 29 19 $((GX + 258)) $((GY + 14)) "$WORK/clock.png"
wait_message 5 || die "no win message"
key Return
wait_for 3 window_gone "$MSG"
if wait_message 3; then key Return; wait_for 3 only_game_window; fi # the record message
# The clock stopped at the win, so the display now shows the won time; at 60.25 s it showed the same.
sleep 0.3
shot "$WORK/won.png"
crop "$WORK/won.png" 29 19 $((GX + 258)) $((GY + 14)) "$WORK/clock-won.png"
check "the display at 60.25 s showed the won time" same_image "$WORK/clock.png" "$WORK/clock-won.png"
click_at $((GX + 33)) $((GY + 288))
wait_game_exit 5 || die "the exit image did not end the game"
BEST=$(sed -n 's/^Best=\([0-9]*\).*/\1/p' "$SETTINGS")
log "clock after one minute: Best=$BEST"
in_a_second_of_sixty() { [ -n "$BEST" ] && [ "$BEST" -ge 59 ] && [ "$BEST" -le 61 ]; }
check "the game's own clock counted 60 s in 60 s of wall time" in_a_second_of_sixty
finish
