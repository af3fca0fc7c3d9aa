#!/usr/bin/env bash
# Another window over the ended game's answer strip: afterwards the covered part of the strip is
# blank (the white box beneath shows) and the rest of the window is as it was. A window over
# other parts leaves the answer alone. (Under a compositor that keeps the window's pixels,
# nothing is uncovered and the answer would stay.)
source "$(dirname "$0")/lib.sh" "$1"

start_x
prepare_pictures
start_game
wait_for_game_window
pointer_to 5 5 # no tooltip in the pictures

# A game won in its first row ends with the answer on the strip.
click_at $((GX + 70)) $((GY + 200))
reveal_answer || die "the reveal key never showed the answer"
sleep 0.4
for a in "${ANSWER[@]}"; do
    enter_animal "$a"
    sleep 0.15
done
wait_message 5 || die "no win message"
key Return
wait_for 3 window_gone "$MSG" || die "the win message stays"
wait_message 5 && key Return # the record message
wait_for 3 only_game_window || die "a message stays"
# Off the window through a part of it without a hint: a window system that tells the window the
# pointer's last place in it again when another window comes and goes (Wine does) shows no hint.
pointer_to $((GX + 3)) $((GY + 3))
sleep 0.1
pointer_to 5 5
sleep 0.4
shot "$WORK/ended.png"
check "the ended game shows the answer" [ "$(strip_animals "$WORK/ended.png")" = "${ANSWER[*]}" ]
crop "$WORK/ended.png" 447 315 "$GX" "$GY" "$WORK/before.png"

# window_now NAME: the game window's picture now, as $WORK/NAME.png.
window_now() {
    sleep 0.3
    shot "$WORK/screen.png"
    crop "$WORK/screen.png" 447 315 "$GX" "$GY" "$WORK/$1.png"
}

# Over the check board only: nothing changes.
cover $((GX + 200)) $((GY + 150)) 120 100 300
window_now board
check "a window over the board leaves the whole window as it was" same_image "$WORK/board.png" "$WORK/before.png"

# Over the first answer cell only: that cell is blank, the other three still show.
cover $((GX + 139)) $((GY + 9)) 20 24 300
window_now first
"$CONVERT" "$WORK/before.png" -fill white -draw "rectangle 141,13 156,28" "$WORK/want-first.png"
check "a window over the first cell blanks that cell only" same_image "$WORK/first.png" "$WORK/want-first.png"

# Over the whole strip, the clock and the first board row: the strip is blank, the rest is back.
cover $((GX + 130)) $((GY + 5)) 170 65 300
window_now all
shot "$WORK/all-screen.png"
check "no answer animal left on the strip" [ "$(strip_animals "$WORK/all-screen.png")" = "0 0 0 0" ]
# What lies beneath the strip's 112 x 24 at 137,11: Shape2's light-blue outline in its first
# column, white to the right (the strip's own white clearing covered that outline too).
"$CONVERT" "$WORK/before.png" -fill white -draw "rectangle 138,11 248,34" -fill '#009fec' \
    -draw "rectangle 137,11 137,34" "$WORK/want-all.png"
check "the strip shows the white box beneath, the rest of the window as it was" same_image "$WORK/all.png" "$WORK/want-all.png"

click_at $((GX + 33)) $((GY + 288))
wait_game_exit 5 || die "the exit image did not end the game"
check "exit status 0" [ "$GAME_STATUS" = 0 ]
finish
