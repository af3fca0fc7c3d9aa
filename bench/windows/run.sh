#!/usr/bin/env bash
# Zoravel.exe under Wine in a private Xvfb, side by side in one run with a minimal Win32 window
# built the same way (MinGW-w64, static, -O2 -g): exec to the first mapped window, peak RSS of
# the program's own Wine process, idle CPU over IDLE_S seconds with the clock running beside a
# window repainting a box once a second; and the stripped Zoravel.exe beside the stripped Linux
# build of the game.
#   bench/windows/run.sh        REPS=7 IDLE_S=10 by default; JOBS compiles at once (4 by default)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
REPS=${REPS:-7}
IDLE_S=${IDLE_S:-10}
JOBS=${JOBS:-4}
WIN_BUILD="$ROOT/build-bench-windows"
LINUX_BUILD="$ROOT/build-bench-linux"

PACKAGES=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libfontconfig-dev libstb-dev
          g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 xvfb xauth xdotool x11-utils)
source "$ROOT/tools/install-missing.sh"
source "$ROOT/bench/figures.sh"
install_missing "${PACKAGES[@]}"

# The game for Windows and for Linux (both without their tests), the probe, and the floor
# programs, compiled as the game is (RelWithDebInfo is -O2 -g; the toolchain links -static).
cmake -S "$ROOT" -B "$WIN_BUILD" --toolchain "$ROOT/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DZORAVEL_PORT=win32 >/dev/null
cmake --build "$WIN_BUILD" -j"$JOBS" >/dev/null
cmake -S "$ROOT" -B "$LINUX_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$LINUX_BUILD" -j"$JOBS" --target zoravel >/dev/null
B="$WIN_BUILD/bench"
mkdir -p "$B"
g++ -O2 -o "$B/probe" "$ROOT/bench/probe.cpp" -lxcb
x86_64-w64-mingw32-g++-posix -O2 -g -DNDEBUG -static -mwindows -municode -o "$B/minimal_win32.exe" \
  "$ROOT/bench/windows/minimal_win32.cpp"
# Both run stripped, as the game ships: Wine reads a PE image's every section into memory, so
# the debug information of a RelWithDebInfo build (12 MB) would be resident. The game as built
# starts too, for the record.
BUILT="$WIN_BUILD/Zoravel.exe"
mkdir -p "$B/stripped"
x86_64-w64-mingw32-strip -o "$B/stripped/Zoravel.exe" "$BUILT"
x86_64-w64-mingw32-strip -o "$B/stripped/minimal_win32.exe" "$B/minimal_win32.exe"
GAME="$B/stripped/Zoravel.exe"
MINIMAL="$B/stripped/minimal_win32.exe"

WORK=$(mktemp -d)
XVFB_PID= SERVER_PID=
cleanup() {
  if [ -n "$SERVER_PID" ]; then
    WINEPREFIX="$WORK/prefix" wineserver -k 2>/dev/null || true
    wait "$SERVER_PID" 2>/dev/null || true
  fi
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

start_display

mkdir -p "$WORK/home" && export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config"
export LANG=C.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX="$WORK/prefix"
unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER
# The programs' steps, on Wine's monotonic clock (the performance counter is CLOCK_MONOTONIC_RAW).
export ZORAVEL_TRACE=1
echo "making the Wine prefix" >&2
env -u DISPLAY wineboot -i >"$WORK/wineboot.log" 2>&1 || { cat "$WORK/wineboot.log" >&2; exit 1; }
timeout 60 wineserver -w
# One server for the whole run, as on a desktop where Wine is already up: every start pays for
# its own process only, not for the server's and the services' start-up. The first program
# started brings up the services (explorer's desktop, winedevice), which then stay.
wineserver -f -p >"$WORK/wineserver.log" 2>&1 &
SERVER_PID=$!
"$B/probe" --any-map --settle 2000 -- wine "$MINIMAL" >/dev/null 2>"$WORK/services.log" </dev/null || true

# One start: the probe's key=value lines in a file, whose name is printed.
# Wine maps a frameless popup unmanaged (override-redirect), the splash's first window among them.
run() {
  local name=$1; shift
  local out
  out=$(mktemp "$WORK/$name.XXXXXX")
  "$B/probe" --any-map --raw-clock "$@" >"$out" 2>"$out.err" </dev/null ||
    echo "  $name: probe failed: $(cat "$out" "$out.err" | head -3)" >&2
  echo "$out"
}
declare -A FILES CMD
CMD[game]="--settle 500 -- wine $GAME"
CMD[minimal]="--settle 500 -- wine $MINIMAL"
CMD[built]="--settle 500 -- wine $BUILT"
# Idle: past the splash and the game window's show, a game started with S; the floor waits as long.
CMD[game_idle]="--settle 4000 --key s --idle $IDLE_S --also $SERVER_PID -- wine $GAME"
CMD[repaint]="--settle 4000 --idle $IDLE_S --also $SERVER_PID -- wine $MINIMAL --repaint"
CMD[repaint_text]="--settle 4000 --idle $IDLE_S --also $SERVER_PID -- wine $MINIMAL --repaint --text"
STARTUP=(game minimal built)
IDLE=(game_idle repaint repaint_text)

warm_up "${STARTUP[@]}"
take_turns start-up "${STARTUP[@]}"
take_turns idle "${IDLE[@]}"

sum() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-") print "-"; else printf "%.3f\n", a + b}'; }

strip_size() { # strip_size STRIP FILE: the size in bytes of FILE stripped
  "$1" -o "$WORK/stripped" "$2" && stat -c %s "$WORK/stripped"
}
exe_size=$(strip_size x86_64-w64-mingw32-strip "$BUILT")
linux_size=$(strip_size strip "$LINUX_BUILD/zoravel")
minimal_size=$(strip_size x86_64-w64-mingw32-strip "$MINIMAL")

echo
echo "== Under Wine $(wine --version 2>/dev/null) in Xvfb, $REPS repetitions each, medians (machine: $(nproc) cores) =="
echo "(stripped, as shipped; the build's own Zoravel.exe, with its debug information, last)"
printf '%-22s %14s %14s\n' program "first map ms" "peak RSS kB"
printf '%-22s %14s %14s\n' Zoravel.exe "$(median game map_ms)" "$(median game hwm_kb)"
printf '%-22s %14s %14s\n' minimal_win32.exe "$(median minimal map_ms)" "$(median minimal hwm_kb)"
printf '%-22s %14s %14s\n' "Zoravel.exe unstripped" "$(median built map_ms)" "$(median built hwm_kb)"
echo
echo "== Start-up step by step (ZORAVEL_TRACE=1), ms since exec, medians =="
printf '%-16s %12s %18s\n' step Zoravel.exe minimal_win32.exe
for s in main toolkit user32 signals icon game-controls splash-created game-window about-window loop shown; do
  printf '%-16s %12s %18s\n' "$s" "$(median game "${s}_ms")" "$(median minimal "${s}_ms")"
done
printf '%-16s %12s %18s\n' "first map" "$(median game map_ms)" "$(median minimal map_ms)"
echo
echo "== Idle, $IDLE_S s, medians: the program's Wine process, and the wineserver beside it =="
printf '%-28s %14s %16s %14s\n' program "CPU ms" "wineserver ms" "peak RSS kB"
printf '%-28s %14s %16s %14s\n' "Zoravel.exe, clock running" "$(median game_idle idle_cpu_ms)" \
  "$(median game_idle also_idle_cpu_ms)" "$(median game_idle hwm_kb)"
printf '%-28s %14s %16s %14s\n' "minimal_win32.exe --repaint" "$(median repaint idle_cpu_ms)" \
  "$(median repaint also_idle_cpu_ms)" "$(median repaint hwm_kb)"
printf '%-28s %14s %16s %14s\n' "  the same with GDI text" "$(median repaint_text idle_cpu_ms)" \
  "$(median repaint_text also_idle_cpu_ms)" "$(median repaint_text hwm_kb)"
echo
echo "== Size, stripped =="
printf '%-28s %12s bytes\n' Zoravel.exe "$exe_size" "zoravel (Linux, Qt port)" "$linux_size" \
  minimal_win32.exe "$minimal_size"

echo
echo "== Targets (ratios within this run) =="
r=$(ratio "$(median game map_ms)" "$(median minimal map_ms)")
printf '%-58s %6s  %s\n' "exec to first map / minimal Win32 window (<= 1.2)" "$r" "$(verdict "$r" 1.2)"
r=$(ratio "$(median game hwm_kb)" "$(median minimal hwm_kb)")
printf '%-58s %6s  %s\n' "peak RSS / minimal Win32 window (<= 1.2)" "$r" "$(verdict "$r" 1.2)"
r=$(ratio "$(median game_idle idle_cpu_ms)" "$(median repaint idle_cpu_ms)")
printf '%-58s %6s  %s\n' "idle CPU, clock running / repainting box (<= 1.2)" "$r" "$(verdict "$r" 1.2)"
r=$(ratio "$exe_size" "$linux_size")
printf '%-58s %6s  %s\n' "Zoravel.exe stripped / Linux binary stripped (<= 1.2)" "$r" "$(verdict "$r" 1.2)"
echo
echo "== For context =="
# Every Wine call of a window goes through the server: the two together, medians summed.
r=$(ratio "$(sum "$(median game_idle idle_cpu_ms)" "$(median game_idle also_idle_cpu_ms)")" \
  "$(sum "$(median repaint idle_cpu_ms)" "$(median repaint also_idle_cpu_ms)")")
printf '%-58s %6s\n' "idle CPU with the wineserver's / the box's with it" "$r"
r=$(ratio "$(median game_idle idle_cpu_ms)" "$(median repaint_text idle_cpu_ms)")
printf '%-58s %6s\n' "idle CPU / the box repainted with its text" "$r"
r=$(ratio "$(median repaint_text idle_cpu_ms)" "$(median repaint idle_cpu_ms)")
printf '%-58s %6s\n' "  the box with text itself / the plain box" "$r"
