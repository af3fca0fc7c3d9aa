#!/usr/bin/env bash
# Idle play with Orca running (run.sh calls it): the screen reader in a session of its own,
# started as the end-to-end test of Orca starts it (a private session bus, the AT-SPI bus,
# speech written to a file, Orca with its default settings), then the game, a game begun with S,
# the repainting box and, when given, another build of the game take turns idling, each with
# Qt's bridge on as Orca turns it on.
#   bench/orca_idle.sh ZORAVEL PROBE REPAINT_ONLY OUTDIR REPS IDLE_S [BASELINE]
# Writes OUTDIR/game_orca.N, OUTDIR/repaint_orca.N (and OUTDIR/baseline_orca.N), the probe's
# key=value lines of start N.
source "$(dirname "$0")/../tests/e2e/orca.sh" "$@"
PROBE=$2 REPAINT=$3 OUT=$4 REPS=$5 IDLE_S=$6 BASELINE=${7:-}

start_orca
export ZORAVEL_TRACE=1 # the probe waits for the game window's trace line
for rep in $(seq "$REPS"); do
    echo "idle with Orca, repetition $rep of $REPS" >&2
    "$PROBE" --ready TForm1-shown --settle 500 --key s --idle "$IDLE_S" -- "$ZORAVEL" \
        >"$OUT/game_orca.$rep" 2>"$OUT/log.game.$rep" </dev/null || fail "the game's probe, start $rep"
    if [ -n "$BASELINE" ]; then
        "$PROBE" --ready TForm1-shown --settle 500 --key s --idle "$IDLE_S" -- "$BASELINE" \
            >"$OUT/baseline_orca.$rep" 2>"$OUT/log.baseline.$rep" </dev/null || fail "the baseline's probe, start $rep"
    fi
    "$PROBE" --settle 500 --idle "$IDLE_S" -- "$REPAINT" \
        >"$OUT/repaint_orca.$rep" 2>"$OUT/log.repaint.$rep" </dev/null || fail "repaint_only's probe, start $rep"
done
# Orca was there throughout: it spoke the game window of each start.
[ "$(said_since 0 | grep -c 'Zoravel')" -ge "$REPS" ] || fail "Orca did not speak each start's game window"
finish
