#!/usr/bin/env bash
# Faults injected beneath the real binary's save (the tests' fault shim, preloaded): a write, a
# sync, a close or the rename that fails leaves the old settings file byte for byte with nothing
# beside it, shows the error box and keeps the game open. Without a fault the same close writes.
source "$(dirname "$0")/lib.sh" "$1"

SHIM=${ZORAVEL_FAULT_SHIM:-$(dirname "$ZORAVEL")/tests/libfault_shim.so}
[ -f "$SHIM" ] || die "fault shim $SHIM is missing (built with the tests)"
start_x
# The game reads 500 and would write it back as "500": any write changes these bytes.
printf '; mine\r\n[Window]\r\nLeft=1\r\n\r\n[Time]\r\nBest = 0500 \r\n[Tail]\r\nk=v' >"$WORK/old.ini"
CONFIG=$(realpath "$XDG_CONFIG_HOME")

close_with_fault() { # close_with_fault FAULT: starts the game under FAULT and clicks the exit image
    cp "$WORK/old.ini" "$SETTINGS"
    LD_PRELOAD="$SHIM" ZORAVEL_FAULT="$1" ZORAVEL_FAULT_DIR="$CONFIG" start_game
    wait_for_game_window
    click_at $((GX + 33)) $((GY + 288)) # the exit image, no game running: no question
}

for fault in write short fsync close-eio close-edquot close-truncated rename; do
    close_with_fault "$fault"
    wait_message 5 || die "$fault: no error box after a failed save"
    check "$fault: error box titled Zoravel" [ "$(window_name "$MSG")" = Zoravel ]
    check "$fault: old file byte for byte" cmp -s "$WORK/old.ini" "$SETTINGS"
    check "$fault: nothing beside it" [ "$(ls -A "$CONFIG")" = Zoravel.Ini ]
    key Return
    check "$fault: error box dismissed" wait_for 3 only_game_window
    check "$fault: the game stays open" game_running
    kill -KILL "$GAME_PID" # a close would fail the same way
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=
done

close_with_fault ""
wait_game_exit 5 || die "without a fault the close did not end the game"
check "no fault: exit status 0" [ "$GAME_STATUS" = 0 ]
check "no fault: the file is written, every other byte kept" \
    [ "$(cat "$SETTINGS")" = "$(sed 's/Best = 0500 /Best = 500 /' "$WORK/old.ini")" ]
finish
