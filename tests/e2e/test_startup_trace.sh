#!/usr/bin/env bash
# The start-up trace that bench/run.sh reads (ZORAVEL_TRACE=1): every step once, in the order
# the game takes them, its windows named by their forms, the splash painted before the game
# window shows; without the variable, not one trace line.
source "$(dirname "$0")/lib.sh" "$1"

start_x
start_game_from_desktop ZORAVEL_TRACE=1
wait_for_game_window
wait_for 5 grep -q '^zoravel-trace TForm1-painted ' "$WORK/game.log" || fail "the game window's paint was never traced"
stop_game
grep '^zoravel-trace ' "$WORK/game.log" > "$WORK/trace"
log "trace: $(tr '\n' ' ' < "$WORK/trace")"

# The time of a step, in nanoseconds, when it was traced exactly once.
at() {
    local n
    n=$(awk -v s="$1" '$2 == s' "$WORK/trace" | wc -l)
    [ "$n" = 1 ] || { echo "$1 traced $n times" >&2; return 1; }
    awk -v s="$1" '$2 == s {print $3}' "$WORK/trace"
}
ORDER=(main toolkit signals icon game-controls splash-created TFormSplash-shown game-window about-window loop
       TForm1-shown TForm1-painted)
prev=0
for step in "${ORDER[@]}"; do
    t=$(at "$step") || { fail "$step traced once"; continue; }
    check "$step traced after the step before" [ "$t" -gt "$prev" ]
    prev=$t
done
shown=$(at TFormSplash-shown) && painted=$(at TFormSplash-painted) && game=$(at TForm1-shown) &&
    check "the splash painted after it was shown and before the game window showed" \
        [ "$shown" -lt "$painted" -a "$painted" -lt "$game" ] || fail "the splash's paint traced once"
check "no window traced by the port's own class" bash -c "! grep -q TQtWindow '$WORK/trace'"

start_game
wait_for_game_window
sleep 0.3
stop_game
check "without ZORAVEL_TRACE nothing is traced" bash -c "! grep -q zoravel-trace '$WORK/game.log'"
finish
