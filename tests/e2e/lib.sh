# Shared helpers of the end-to-end tests: a private Xvfb server, the game started in it with a
# settings directory of its own, window lookups, real input through xdotool, and screenshots.
# Every wait is bounded; on any exit the game and the server are stopped (by their own PIDs).
#
# Use:  source "$(dirname "$0")/lib.sh" "$1"   (the path of the zoravel binary)

set -uo pipefail

ZORAVEL=${1:?usage: $0 path/to/zoravel}
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$E2E_DIR/../.." && pwd)
# A test that must set up its home before it starts its session bus (orca.sh) makes the directory
# first and names it in ZORAVEL_E2E_WORK.
WORK=${ZORAVEL_E2E_WORK:-$(mktemp -d "${TMPDIR:-/tmp}/zoravel-e2e.XXXXXX")}
export XDG_CONFIG_HOME="$WORK/config"
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
SETTINGS="$XDG_CONFIG_HOME/Zoravel.Ini"

# ImageMagick's own tools, also where another convert comes first on PATH.
CONVERT=convert; [ -x /usr/bin/convert ] && CONVERT=/usr/bin/convert
COMPARE=compare; [ -x /usr/bin/compare ] && COMPARE=/usr/bin/compare
IMPORT=import; [ -x /usr/bin/import ] && IMPORT=/usr/bin/import

# The window-system close request (what a window manager sends on Alt+F4 or the task list's
# close); built beside the tests.
WMCLOSE=${ZORAVEL_WMCLOSE:-$(dirname "$ZORAVEL")/tests/e2e_wmclose}

XVFB_PID=
WM_PID=
WESTON_PID=
GAME_PID=
GAME_STATUS=
FAILURES=0

# Stops a process the test started: SIGTERM, and SIGKILL if it is still there 3 s later (the game
# takes SIGTERM as a close, which a settings file that cannot be written turns down).
stop_process() {
    [ -n "$1" ] && kill -0 "$1" 2>/dev/null || return 0
    kill "$1" 2>/dev/null
    local i
    for i in $(seq 60); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.05
    done
    kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

cleanup() {
    local pid
    for pid in "$GAME_PID" "$WM_PID" "$WESTON_PID" "$XVFB_PID"; do
        stop_process "$pid"
    done
    if [ "${KEEP_E2E:-0}" = 1 ]; then echo "kept $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP # so that a timed-out run still stops what it started

now_ms() { date +%s%3N; }
log() { echo "[$(date +%T.%3N)] $*"; }
fail() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
}
ok() { echo "ok: $*"; }
check() { # check "what" command...
    local what=$1
    shift
    if "$@"; then ok "$what"; else fail "$what"; fi
}
finish() {
    if [ "$FAILURES" -eq 0 ]; then
        echo "1 passed, 0 failed"
        exit 0
    fi
    echo "0 passed, 1 failed ($FAILURES checks failed)"
    exit 1
}
die() {
    fail "$*"
    finish
}

# Starts a private X server on a display it picks itself (-displayfd), 1024 x 768 x 24 unless
# another screen is given ("2560x1600x24"; further arguments go to Xvfb), and on it the window
# manager that ZORAVEL_E2E_WM names (openbox), or none. -noreset: with no window manager, the
# server would otherwise reset each time the game, its last client, leaves, and a game started
# in that moment cannot open the display.
start_x() {
    local screen=${1:-1024x768x24}
    [ $# -gt 0 ] && shift
    local fifo="$WORK/displayfd"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset "$@" 3>"$fifo" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local n=
    if ! read -r -t 10 n <"$fifo" || [ -z "$n" ]; then
        die "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    fi
    export DISPLAY=":$n"
    local i
    for i in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && { start_wm; return 0; }
        sleep 0.05
    done
    die "display $DISPLAY does not answer"
}

# Starts the game; GAME_START_MS is the moment just before. ZORAVEL_E2E_LAUNCHER runs it through
# another program (wine, for Zoravel.exe).
LAUNCHER=(${ZORAVEL_E2E_LAUNCHER:-})
start_game() {
    GAME_START_MS=$(now_ms)
    "${LAUNCHER[@]}" "$ZORAVEL" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    GAME_STATUS=
}

game_running() { [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; }

# Waits up to $1 seconds for the game to end; sets GAME_STATUS.
wait_game_exit() {
    local deadline=$(($(now_ms) + ${1:-5} * 1000))
    while game_running; do
        if [ "$(now_ms)" -gt "$deadline" ]; then
            return 1
        fi
        sleep 0.05
    done
    wait "$GAME_PID"
    GAME_STATUS=$?
    GAME_PID=
    return 0
}

# Visible top-level windows of the game, one id per line.
visible_windows() { xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null; }

# "X Y W H" of a window.
geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}

window_visible() { visible_windows | grep -qx "$1"; }
window_gone() { ! window_visible "$1"; }
no_window_of_size() { ! window_of_size "$1" >/dev/null; }

window_name() { xdotool getwindowname "$1" 2>/dev/null; }

# The visible window of the given size ("447x315"), or nothing.
window_of_size() {
    local want=$1 w g
    for w in $(visible_windows); do
        g=$(geometry "$w")
        set -- $g
        [ "$3x$4" = "$want" ] && { echo "$w"; return 0; }
    done
    return 1
}

# wait_for SECONDS command...: polls every 20 ms until the command succeeds.
wait_for() {
    local secs=$1
    shift
    local deadline=$(($(now_ms) + secs * 1000))
    until "$@"; do
        [ "$(now_ms)" -gt "$deadline" ] && return 1
        sleep 0.02
    done
    return 0
}

# A visible window other than the given ones (a message box): prints its id.
other_window() {
    local w skip
    for w in $(visible_windows); do
        skip=0
        for s in "$@"; do [ "$w" = "$s" ] && skip=1; done
        [ "$skip" = 0 ] && { echo "$w"; return 0; }
    done
    return 1
}

shot() { # shot FILE: the whole screen
    "$IMPORT" -window root "$1" 2>/dev/null
}

# pixel FILE X Y: the colour as rrggbb (lower case).
pixel() {
    "$CONVERT" "$1" -format "%[hex:p{$2,$3}]" info: 2>/dev/null | tr 'A-F' 'a-f' | cut -c1-6
}

# expect_pixel FILE X Y rrggbb what
expect_pixel() {
    local got
    got=$(pixel "$1" "$2" "$3")
    if [ "$got" = "$4" ]; then ok "$5 ($2,$3 = $4)"; else fail "$5: pixel ($2,$3) is $got, expected $4"; fi
}

# crop FILE W H X Y OUT
crop() { "$CONVERT" "$1" -crop "$2x$3+$4+$5" +repage "$6"; }

# same_image A B: no differing pixel.
same_image() {
    local n
    n=$("$COMPARE" -metric AE "$1" "$2" null: 2>&1)
    [ "$n" = 0 ]
}

# pointer_to X Y: moves the pointer there and waits until it is there. (xdotool's --sync
# waits for a move, which never comes when the pointer is there already.)
pointer_to() {
    local at
    at=$(xdotool getmouselocation 2>/dev/null | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/p')
    [ "$at" = "$1 $2" ] || xdotool mousemove --sync "$1" "$2"
}
# click X Y [button]: a real click at a screen position.
click_at() { pointer_to "$1" "$2" && xdotool click "${3:-1}"; }
# A real double click: press, release, press, release within the double-click time.
double_click_at() { pointer_to "$1" "$2" && xdotool click --repeat 2 --delay 60 1; }
key() { xdotool key --clearmodifiers "$@"; }

# The game window's top-left corner, from its geometry.
game_origin() {
    local g
    g=$(geometry "$GAME_WIN")
    set -- $g
    GX=$1
    GY=$2
}

# Waits for the splash to give way to the game window and sets GAME_WIN, GX, GY.
wait_for_game_window() {
    wait_for 10 window_of_size 447x315 >/dev/null || die "the game window never showed; the game said: $(tail -5 "$WORK/game.log" 2>/dev/null | tr "\n" " "); the X server said: $(tail -5 "$WORK/xvfb.log" 2>/dev/null | tr "\n" " ")"
    GAME_WIN=$(window_of_size 447x315)
    game_origin
}

# The animal images' centres in window coordinates (1..6).
animal_x=155
animal_y() {
    local tops=(0 46 91 136 180 225 270)
    echo $((tops[$1] + 16))
}

# Enters animal N by a real double click on its image.
enter_animal() { double_click_at $((GX + animal_x)) $((GY + $(animal_y "$1"))); }


# --- reading the board and the answer strip ---

# The six animal cells, the two marks and the tiled background as pictures to compare with.
prepare_pictures() {
    local k
    for k in 1 2 3 4 5 6; do
        crop "$REPO/assets/collection.bmp" 16 16 $((16 * (k - 1))) 0 "$WORK/cell$k.png"
    done
    "$CONVERT" "$REPO/assets/tick.bmp" "$WORK/tick.png"
    "$CONVERT" "$REPO/assets/cross.bmp" "$WORK/cross.png"
    "$CONVERT" -size 447x315 "tile:$REPO/assets/background.bmp" "$WORK/tiled.png"
}

# animal_at FILE X Y: the animal (1..6) whose 16 x 16 cell is at screen position X, Y, or 0.
animal_at() {
    crop "$1" 16 16 "$2" "$3" "$WORK/probe.png"
    local k
    for k in 1 2 3 4 5 6; do
        same_image "$WORK/probe.png" "$WORK/cell$k.png" && { echo "$k"; return; }
    done
    echo 0
}

# mark_at FILE X Y: "tick", "cross" or "none" for the 18 x 18 mark at screen position X, Y.
mark_at() {
    crop "$1" 18 18 "$2" "$3" "$WORK/probe.png"
    if same_image "$WORK/probe.png" "$WORK/tick.png"; then echo tick
    elif same_image "$WORK/probe.png" "$WORK/cross.png"; then echo cross
    else echo none; fi
}

# strip_animals FILE: the four animals on the answer strip ("0 0 0 0" when it is empty).
strip_animals() {
    local i out=()
    for i in 0 1 2 3; do out+=("$(animal_at "$1" $((GX + 141 + 20 * i)) $((GY + 13)))"); done
    echo "${out[*]}"
}

# board_entry FILE ROW K: the animal at entry K (1..4) of board row ROW (1..8), or 0.
board_entry() { animal_at "$1" $((GX + 185 + 24 * ($3 - 1))) $((GY + 48 + 32 * ($2 - 1))); }
# board_mark FILE ROW M: the mark M (1..4) beside board row ROW.
board_mark() { mark_at "$1" $((GX + 313 + 32 * ($3 - 1))) $((GY + 48 + 32 * ($2 - 1))); }

# The check board's area shows the tiled background (hidden board, or none yet).
board_shows_tiles() {
    crop "$1" 258 255 $((GX + 180)) $((GY + 46)) "$WORK/board-shown.png"
    crop "$WORK/tiled.png" 258 255 180 46 "$WORK/board-want.png"
    same_image "$WORK/board-shown.png" "$WORK/board-want.png"
}

# Presses the reveal key and reads the answer off the strip while it shows; sets ANSWER.
reveal_answer() {
    local try s
    for try in $(seq 10); do
        key ctrl+alt+z
        "$IMPORT" -window root "$WORK/reveal.png" 2>/dev/null
        s=$(strip_animals "$WORK/reveal.png")
        case " $s " in *" 0 "*) sleep 0.3 ;; *) ANSWER=($s); return 0 ;; esac
    done
    return 1
}

# Waits for a message box (any visible window but the game window); sets MSG.
wait_message() { wait_for "${1:-5}" other_window "$GAME_WIN" >/dev/null && MSG=$(other_window "$GAME_WIN"); }
only_game_window() { [ "$(visible_windows)" = "$GAME_WIN" ]; }


# --- under a window manager ---

E2E_WM=${ZORAVEL_E2E_WM:-}
under_wm() { [ -n "$E2E_WM" ]; }

# The window manager's check window is on the root once it manages the screen.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id #'; }

# Starts the window manager that ZORAVEL_E2E_WM names on $DISPLAY (none when it is empty).
start_wm() {
    case "$E2E_WM" in
    "") return 0 ;;
    openbox) openbox --sm-disable >"$WORK/wm.log" 2>&1 & WM_PID=$! ;;
    *) die "unknown window manager '$E2E_WM'" ;;
    esac
    wait_for 10 wm_ready || die "$E2E_WM did not start: $(cat "$WORK/wm.log")"
    log "window manager: $E2E_WM"
}

hex_id() { printf '0x%x' "$1"; }
# The windows of a root property such as _NET_CLIENT_LIST_STACKING, as hex ids, one a line.
root_windows() { xprop -root "$1" 2>/dev/null | sed -n 's/^.*window id # //p' | tr ',' '\n' | tr -d ' '; }
# net_wm_state WIN: the atoms of the window's _NET_WM_STATE, one a line.
net_wm_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | sed -n 's/^.*= //p' | tr ',' '\n' | tr -d ' '; }
has_state() { net_wm_state "$1" | grep -qx "$2"; }
# transient_for WIN: the hex id of the window it belongs to, or nothing.
transient_for() { xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/^.*window id # //p'; }
belongs_to() { [ "$(transient_for "$1")" = "$(hex_id "$2")" ]; }
# The game's entries in a task list: its managed windows that are neither transient for another
# window nor marked to skip the task bar (hex ids).
task_list_entries() {
    local w
    for w in $(root_windows _NET_CLIENT_LIST); do
        xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -q "= $GAME_PID\$" || continue
        [ -n "$(transient_for "$w")" ] && continue
        has_state "$w" _NET_WM_STATE_SKIP_TASKBAR && continue
        echo "$w"
    done
}
# stacked_above A B: A lies above B in the window manager's stacking order.
stacked_above() {
    local order a b
    order=$(root_windows _NET_CLIENT_LIST_STACKING)
    a=$(echo "$order" | grep -nx "$(hex_id "$1")" | cut -d: -f1)
    b=$(echo "$order" | grep -nx "$(hex_id "$2")" | cut -d: -f1)
    [ -n "$a" ] && [ -n "$b" ] && [ "$a" -gt "$b" ]
}
# frame_extents WIN: left, right, top, bottom of the window manager's frame ("0, 0, 0, 0").
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^.*= //p'; }


# --- the end of a session ---

# Starts the game as a desktop would, no signal ignored (a background job of a script has SIGINT
# ignored); further env options (--ignore-signal=HUP) may come first.
start_game_from_desktop() {
    GAME_START_MS=$(now_ms)
    env --default-signal=INT,QUIT "$@" "$ZORAVEL" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    GAME_STATUS=
}

# Starts the game with the given command-line arguments; GAME_START_MS as for start_game.
start_game_with() {
    GAME_START_MS=$(now_ms)
    "$ZORAVEL" "$@" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    GAME_STATUS=
}

# Stops a game that is still running (by its PID), after a check that went wrong.
stop_game() {
    if game_running; then
        kill "$GAME_PID" 2>/dev/null
        wait "$GAME_PID" 2>/dev/null
    fi
    GAME_PID=
}

# cover X Y W H MS: another client's window over that screen area for MS milliseconds, then gone
# (returns once it is); built beside the tests. ZORAVEL_COVER names another such program, with
# the program that runs it first if it needs one ("wine cover.exe").
COVER=(${ZORAVEL_COVER:-$(dirname "$ZORAVEL")/tests/e2e_cover})
cover() { "${COVER[@]}" "$@"; }

# Starts a game and wins it in its first row with the answer read by the reveal key; returns
# with the win message open (MSG). WON_MAX is then the most seconds the game can have lasted.
win_first_row() {
    click_at $((GX + 70)) $((GY + 200))
    local t0 a
    t0=$(now_ms)
    reveal_answer || die "the reveal key never showed the answer"
    for a in "${ANSWER[@]}"; do
        enter_animal "$a"
        sleep 0.15
    done
    WON_MAX=$((($(now_ms) - t0) / 1000 + 1))
    wait_message 5 || die "no win message"
}

# Waits for the record message that follows the win message once that is dismissed (MSG).
next_message() {
    local first=$MSG
    key Return
    wait_for 3 window_gone "$first" || die "the message stays"
    wait_message 5 || die "no next message"
}

# Wins a game as win_first_row and dismisses the win and record messages.
win_game() {
    win_first_row
    key Return
    wait_for 3 window_gone "$MSG" || die "the win message stays"
    wait_message 5 || die "no record message"
    key Return
    wait_for 3 only_game_window || die "the record message stays"
}

# The best time in the settings file, or nothing.
saved_best() { sed -n 's/^Best=\(-\?[0-9]*\).*/\1/p' "$SETTINGS" 2>/dev/null; }


# --- under a Wayland compositor (weston) ---

# Finds a picture pixel for pixel in a screenshot; built beside the tests.
FINDIMAGE=${ZORAVEL_FINDIMAGE:-$(dirname "$ZORAVEL")/tests/e2e_findimage}

# start_weston BACKEND [OPTION...]: a private weston with its screenshot interface (--debug) on a
# socket of its own in XDG_RUNTIME_DIR; WESTON_SOCKET names it.
start_weston() {
    local backend=$1
    shift
    WESTON_SOCKET="zoravel-e2e-$$-$RANDOM"
    weston --backend="$backend" --use-pixman --socket="$WESTON_SOCKET" --debug --idle-time=0 "$@" \
        >"$WORK/weston.log" 2>&1 &
    WESTON_PID=$!
    wait_for 10 wl_shot "$WORK/weston-ready.png" || die "weston did not start: $(tail -5 "$WORK/weston.log")"
    log "weston ($backend) on $WESTON_SOCKET"
}

stop_weston() {
    [ -n "$WESTON_PID" ] || return 0
    kill "$WESTON_PID" 2>/dev/null
    wait "$WESTON_PID" 2>/dev/null
    WESTON_PID=
}

# wl_shot FILE: the compositor's whole output, as weston-screenshooter writes it.
wl_shot() {
    local dir
    dir=$(mktemp -d "$WORK/shot.XXXXXX")
    (cd "$dir" && WAYLAND_DISPLAY="$WESTON_SOCKET" weston-screenshooter >/dev/null 2>&1) &&
        mv "$dir"/wayland-screenshot*.png "$1" 2>/dev/null
    local rc=$?
    rm -rf "$dir"
    return $rc
}

# Starts the game as a native Wayland client of that weston, with no X display to fall back on.
start_game_wayland() {
    GAME_START_MS=$(now_ms)
    env -u DISPLAY WAYLAND_DISPLAY="$WESTON_SOCKET" QT_QPA_PLATFORM=wayland "$ZORAVEL" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    GAME_STATUS=
}

# wl_find PICTURE: takes a screenshot and sets AT to "X Y" where the picture shows, exactly.
wl_find() {
    wl_shot "$WORK/wl.png" || return 1
    AT=$("$FINDIMAGE" "$WORK/wl.png" "$1" | head -1)
    [ -n "$AT" ]
}
wl_absent() { wl_shot "$WORK/wl.png" && ! "$FINDIMAGE" "$WORK/wl.png" "$1" >/dev/null; }
