#!/usr/bin/env bash
# Measures the game side by side, in one run: start-up under a private Xvfb, peak RSS and idle
# CPU against the floor of its stack (an empty Qt Widgets window, a one-second timer) and, with
# BASELINE set to another build's binary, against that build; then the in-process benchmarks.
#   bench/run.sh            REPS=7 IDLE_S=10 by default; SKIP_INPROC=1 leaves out the second half
#   BASELINE=DIR/zoravel bench/run.sh     also that binary, in turn with this one
#   ORCA=0 bench/run.sh     leaves out idle play with Orca running (bench/orca_idle.sh)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
REPS=${REPS:-7}
IDLE_S=${IDLE_S:-10}
BUILD="$ROOT/build-bench"

PACKAGES=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libbenchmark-dev
          libxcb1-dev libfontconfig-dev libstb-dev fonts-liberation2 time xvfb xauth xdotool x11-utils)
ORCA=${ORCA:-1}
[ "$ORCA" = 0 ] || PACKAGES+=(dbus at-spi2-core orca speech-dispatcher libglib2.0-bin)
source "$ROOT/tools/install-missing.sh"
source "$ROOT/bench/figures.sh"
install_missing "${PACKAGES[@]}"

# The game and the benchmarks only, without the tests; JOBS compiles at once (4 by default).
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORAVEL_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$BUILD" -j"${JOBS:-4}" >/dev/null
B="$BUILD/bench"
BASELINE=${BASELINE:-}
[ -z "$BASELINE" ] || [ -x "$BASELINE" ] || { echo "BASELINE is no program: $BASELINE" >&2; exit 1; }

WORK=$(mktemp -d)
XVFB_PID=
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

start_display

# The same clean environment for every program: no desktop session, no settings from before.
mkdir -p "$WORK/home" "$WORK/runtime" && chmod 700 "$WORK/runtime"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_RUNTIME_DIR="$WORK/runtime"
export LANG=C.UTF-8 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory ZORAVEL_TRACE=1
unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER

# One start of one program: key=value lines of the probe plus rss_kb from /usr/bin/time -v.
# run NAME PROBE-OPTIONS... -- COMMAND...
run() {
  local name=$1; shift
  local out
  out=$(mktemp "$WORK/$name.XXXXXX")
  rm -f "$WORK/rss"
  if ! "$B/probe" "$@" > "$out" 2>"$out.err" </dev/null; then
    echo "  $name: probe failed: $(cat "$out" "$out.err" | head -3)" >&2
  fi
  local rss
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$WORK/rss" 2>/dev/null || true)
  echo "rss_kb=${rss:-}" >> "$out"
  echo "$out"
}
TIME=(/usr/bin/time -v -o "$WORK/rss")

# Start-up: exec to first mapped window (every program), to the traced paints (the game and
# the Qt floors), to the game window; peak RSS over the start until the window is up plus 0.5 s.
declare -A FILES CMD
CMD[game]="--ready TForm1-shown --settle 500 -- ${TIME[*]} $BUILD/zoravel"
CMD[minimal_qt]="--settle 500 -- ${TIME[*]} $B/minimal_qt"
CMD[label_only]="--settle 500 -- ${TIME[*]} $B/label_only"
CMD[baseline]="--ready TForm1-shown --settle 500 -- ${TIME[*]} $BASELINE"
CMD[baseline_idle]="--ready TForm1-shown --settle 500 --key s --idle $IDLE_S -- ${TIME[*]} $BASELINE"
CMD[game_idle]="--ready TForm1-shown --settle 500 --key s --idle $IDLE_S -- ${TIME[*]} $BUILD/zoravel"
CMD[timer_only]="--settle 500 --idle $IDLE_S -- ${TIME[*]} $B/timer_only"
CMD[repaint_only]="--settle 500 --idle $IDLE_S -- ${TIME[*]} $B/repaint_only"
STARTUP=(game minimal_qt label_only)
IDLE=(game_idle timer_only repaint_only)
if [ -n "$BASELINE" ]; then
  STARTUP+=(baseline)
  IDLE+=(baseline_idle)
fi

warm_up "${STARTUP[@]}"
take_turns start-up "${STARTUP[@]}"
# Idle play: a game started with S, then the CPU the process uses over IDLE_S seconds with the
# clock running; the floors are a one-second timer alone and one that repaints a small box.
take_turns idle "${IDLE[@]}"

# Idle play again with Orca running, in a session of its own (its own X, buses and speech).
if [ "$ORCA" != 0 ]; then
  mkdir -p "$WORK/orca"
  if env -u DISPLAY -u NO_AT_BRIDGE -u GSETTINGS_BACKEND ZORAVEL_ORCA_TIMEOUT=$((REPS * 3 * (IDLE_S + 5) + 60)) \
    bash "$ROOT/bench/orca_idle.sh" "$BUILD/zoravel" "$B/probe" "$B/repaint_only" "$WORK/orca" "$REPS" "$IDLE_S" \
    ${BASELINE:+"$BASELINE"} >"$WORK/orca.log" 2>&1; then
    for p in game_orca repaint_orca ${BASELINE:+baseline_orca}; do
      FILES[$p]=$(ls "$WORK"/orca/$p.* | tr '\n' ' ')
      IDLE+=("$p")
    done
  else
    echo "idle play with Orca failed: $(tail -5 "$WORK/orca.log")" >&2
  fi
fi

# median NAME KEY: the median of KEY over the repetitions of NAME ("-" when absent).

echo
echo "== Start-up under Xvfb, $REPS repetitions each, medians (machine: $(nproc) cores) =="
printf '%-18s %14s %14s %14s %14s\n' program "first map ms" "painted ms" "game shown ms" "peak RSS kB"
for p in "${STARTUP[@]}"; do
  painted=-; shown=-
  case $p in
    game | baseline) painted=$(median "$p" TFormSplash-painted_ms); shown=$(median "$p" TForm1-shown_ms) ;;
    minimal_qt | label_only) painted=$(median "$p" QWidget-painted_ms) ;;
  esac
  printf '%-18s %14s %14s %14s %14s\n' "$p" "$(median "$p" map_ms)" "$painted" "$shown" "$(median "$p" rss_kb)"
done
echo
echo "== The game's start-up step by step (ZORAVEL_TRACE=1), ms since exec, medians =="
# A build without the steps' trace shows only its windows' lines.
STEPS=(main toolkit signals icon game-controls splash-created TFormSplash-shown TFormSplash-painted game-window
       about-window loop)
GAMES=(game)
[ -z "$BASELINE" ] || GAMES+=(baseline)
printf '%-22s' step
for p in "${GAMES[@]}"; do printf ' %12s' "$p"; done
echo
for s in "${STEPS[@]}"; do
  printf '%-22s' "$s"
  for p in "${GAMES[@]}"; do printf ' %12s' "$(median "$p" "${s}_ms")"; done
  echo
done
echo
echo "== Idle play, $IDLE_S s with the clock running, medians =="
printf '%-18s %16s %20s %14s\n' program "CPU ms (sched)" "CPU ms (stat ticks)" "peak RSS kB"
for p in "${IDLE[@]}"; do
  printf '%-18s %16s %20s %14s\n' "$p" "$(median "$p" idle_cpu_ms)" "$(median "$p" idle_cpu_stat_ms)" "$(median "$p" rss_kb)"
done

echo
echo "== Targets =="
r=$(ratio "$(median game TFormSplash-painted_ms)" "$(median minimal_qt QWidget-painted_ms)")
printf '%-58s %6s  %s\n' "exec to splash painted / minimal Qt window painted (<= 1.15)" "$r" "$(verdict "$r" 1.15)"
r=$(ratio "$(median game rss_kb)" "$(median minimal_qt rss_kb)")
printf '%-58s %6s  %s\n' "peak RSS / minimal Qt (<= 1.15)" "$r" "$(verdict "$r" 1.15)"
r=$(ratio "$(median game_idle idle_cpu_ms)" "$(median timer_only idle_cpu_ms)")
printf '%-58s %6s  %s\n' "idle CPU, clock running / one-second timer (<= 2)" "$r" "$(verdict "$r" 2)"
if [ -n "$BASELINE" ]; then
  r=$(ratio "$(median game TFormSplash-painted_ms)" "$(median baseline TFormSplash-painted_ms)")
  printf '%-58s %6s  %s\n' "exec to splash painted / the baseline's (<= 1.05)" "$r" "$(verdict "$r" 1.05)"
  r=$(ratio "$(median game rss_kb)" "$(median baseline rss_kb)")
  printf '%-58s %6s  %s\n' "peak RSS / the baseline's (<= 1.05)" "$r" "$(verdict "$r" 1.05)"
  r=$(ratio "$(median game_idle idle_cpu_ms)" "$(median baseline_idle idle_cpu_ms)")
  printf '%-58s %6s  %s\n' "idle CPU, clock running / the baseline's (<= 1.05)" "$r" "$(verdict "$r" 1.05)"
fi
shown=$(median game TForm1-shown_ms)
off=$(awk -v s="$shown" 'BEGIN {if (s == "-") print "-"; else printf "%.1f\n", s - 1350}')
printf '%-58s %6s  %s\n' "game window shown at exec + 1350 ms (|offset| <= 50 ms)" "$off" \
  "$(awk -v o="$off" 'BEGIN {if (o == "-") print "n/a"; else print ((o <= 50 && o >= -50) ? "met" : "MISSED")}')"


echo
echo "== Against the floors of a window that shows text and of a clock that repaints =="
r=$(ratio "$(median game TFormSplash-painted_ms)" "$(median label_only QWidget-painted_ms)")
printf '%-58s %6s  %s\n' "exec to splash painted / one-label Qt window painted (<= 1.0)" "$r" "$(verdict "$r" 1.0)"
r=$(ratio "$(median label_only QWidget-painted_ms)" "$(median minimal_qt QWidget-painted_ms)")
printf '%-58s %6s\n' "  the one-label window itself / minimal Qt" "$r"
r=$(ratio "$(median game rss_kb)" "$(median label_only rss_kb)")
printf '%-58s %6s  %s\n' "peak RSS / one-label Qt window (<= 1.05)" "$r" "$(verdict "$r" 1.05)"
r=$(ratio "$(median label_only rss_kb)" "$(median minimal_qt rss_kb)")
printf '%-58s %6s\n' "  the one-label window itself / minimal Qt" "$r"
r=$(ratio "$(median game_idle idle_cpu_ms)" "$(median repaint_only idle_cpu_ms)")
printf '%-58s %6s  %s\n' "idle CPU / one-second repaint of a small box (<= 1.2)" "$r" "$(verdict "$r" 1.2)"
r=$(ratio "$(median repaint_only idle_cpu_ms)" "$(median timer_only idle_cpu_ms)")
printf '%-58s %6s\n' "  the repainting timer itself / one-second timer" "$r"
if [ -n "${FILES[game_orca]:-}" ]; then
  r=$(ratio "$(median game_orca idle_cpu_ms)" "$(median repaint_orca idle_cpu_ms)")
  printf '%-58s %6s  %s\n' "idle CPU, Orca running / the box, Orca running (<= 1.5)" "$r" "$(verdict "$r" 1.5)"
  r=$(ratio "$(median game_orca idle_cpu_ms)" "$(median repaint_only idle_cpu_ms)")
  printf '%-58s %6s\n' "  idle CPU, Orca running / the box without it" "$r"
  if [ -n "${FILES[baseline_orca]:-}" ]; then
    r=$(ratio "$(median game_orca idle_cpu_ms)" "$(median baseline_orca idle_cpu_ms)")
    printf '%-58s %6s\n' "  idle CPU, Orca running / the baseline's" "$r"
  fi
fi
[ "${SKIP_INPROC:-0}" = 1 ] && exit 0
echo
echo "== In-process benchmarks (offscreen), medians of $REPS repetitions =="
export QT_QPA_PLATFORM=offscreen
unset DISPLAY ZORAVEL_TRACE
for prog in "$B"/bench_*; do
  [ -f "$prog" ] && [ -x "$prog" ] || continue
  "$prog" --benchmark_repetitions="$REPS" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null > "$WORK/$(basename "$prog").csv" || echo "$(basename "$prog") failed" >&2
done
# name,iterations,real_time,cpu_time,time_unit,...: the medians, then the declared pairs
# (times brought to nanoseconds first).
cat "$WORK"/bench_*.csv | awk -F, '
  $1 ~ /_median"?$/ {
    n = $1; gsub(/"/, "", n); sub(/_median$/, "", n)
    scale = $5 == "s" ? 1e9 : $5 == "ms" ? 1e6 : $5 == "us" ? 1e3 : 1
    real[n] = $3 * scale; cpu[n] = $4 * scale
    printf "%-44s %12.1f %12.1f %s\n", n, $3, $4, $5
  }
  END {
    print ""
    print "Side by side (ratio of median real times):"
    while ((getline line < PAIRS) > 0) {
      split(line, p, " ")
      if ((p[1] in real) && (p[2] in real) && real[p[2]] > 0)
        printf "  %-40s / %-40s %8.2f\n", p[1], p[2], real[p[1]] / real[p[2]]
    }
  }' PAIRS="$ROOT/bench/pairs.txt"
