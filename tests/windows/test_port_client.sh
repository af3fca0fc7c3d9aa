#!/usr/bin/env bash
# The Windows port under Wine in a private Xvfb, through its test client (port_client.cpp,
# PortClientScene.h): the frameless window's size, place and pixels; a click, a double click and
# a slow pair of clicks; keys with their text, shift and repeat; the timer's pace; the message
# box, modal to the window, answered both ways; the icons; a splash and an owned modal window;
# the text against the Linux rendering; the move handle; the machine's figures; the close
# request; and the end of the session, which saves into %APPDATA%.
# Usage: test_port_client.sh PORT_CLIENT.exe TEXT_ORACLE   ($WINEPREFIX: the run's prefix)
source "$(dirname "$0")/../e2e/lib.sh" "$1"
CLIENT=$1 ORACLE=$2
source "$(dirname "$0")/session.sh"
W=240 H=160
APPDATA_DIR="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming"
SESSION_FILE="$APPDATA_DIR/Zoravel port client.txt"

start_client() {
    rm -f "$SESSION_FILE"
    wine "$CLIENT" >"$WORK/client.log" 2>&1 &
    GAME_PID=$!
    wait_for 60 client_window >/dev/null || die "the client's window never showed: $(tail -5 "$WORK/client.log" | tr '\n' ' ')"
    WIN=$(client_window)
    read -r GX GY _ _ < <(geometry "$WIN")
}
client_window() { xdotool search --onlyvisible --name '^Zoravel port client$' 2>/dev/null | head -1; }
box_window() { xdotool search --onlyvisible --name '^Zoravel$' 2>/dev/null | head -1; }
no_box() { [ -z "$(box_window)" ]; }

# The colour of the centre of a square of the window (X Y W H in window pixels), from a new screenshot.
square() { shot "$WORK/shot.png" && pixel "$WORK/shot.png" $((GX + $1 + $3 / 2)) $((GY + $2 + $4 / 2)); }
shows() { [ "$(square $1 $2 $3 $4)" = "$5" ]; }
# expect_square "what" X Y W H rrggbb: the square comes to show the colour within 5 s.
expect_square() {
    local what=$1
    shift
    if wait_for 5 shows "$@"; then ok "$what (#$5)"; else fail "$what: #$(square "$@"), expected #$5"; fi
}
CLICK="10 10 40 40" KEY="60 10 40 40" TIMER="110 10 40 40" BOX="160 10 40 40"
centre() { set -- $1; echo $((GX + $1 + $3 / 2)) $((GY + $2 + $4 / 2)); }

start_x
start_client
log "client window $WIN at $GX,$GY"

# --- the window: frameless, of its size, centred on the work area
read -r _ _ gw gh < <(geometry "$WIN")
check "the window is ${W}x$H" [ "${gw}x$gh" = "${W}x$H" ]
read -r sw sh < <(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
work=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/^.*= //p' | cut -d, -f1-4 | tr -d ' ')
IFS=, read -r wx wy ww wh <<<"${work:-0,0,$sw,$sh}"
check "the window is centred on the work area ($GX,$GY)" [ "$GX,$GY" = "$((wx + (ww - W) / 2)),$((wy + (wh - H) / 2))" ]
if under_wm; then
    ext=$(frame_extents "$WIN")
    check "no frame of the window manager's (${ext:-none})" [ -z "$ext" -o "$ext" = "0, 0, 0, 0" ]
fi

# --- the surface's pixels as the client painted them
expect_square "the background" 0 0 10 10 336699
expect_square "no click yet" $CLICK 808080
expect_square "no key yet" $KEY 000000
expect_square "no answer yet" $BOX ffffff

# --- clicks: one press, the system's double click (the second press with ssDouble), and two
# presses further apart than the double-click time, which are two single ones
read -r cx cy < <(centre "$CLICK")
click_at "$cx" "$cy"
expect_square "a click" $CLICK ffc000
sleep 0.7
double_click_at "$cx" "$cy"
expect_square "a double click" $CLICK 00c040
sleep 0.7
click_at "$cx" "$cy"
sleep 0.7
click_at "$cx" "$cy"
expect_square "two slow clicks are no double click" $CLICK ffc000

# --- keys as virtual-key codes (red), with their text (green), shift and repeat (blue)
pointer_to $((GX + 5)) $((GY + 5))
key a
expect_square "the key A, typing a" $KEY 416100
key shift+b
expect_square "Shift+B, typing B" $KEY 424210
xdotool keydown c
sleep 1
xdotool keyup c
expect_square "C held: repeated" $KEY 436301

# --- the timer: its calls keep pace with the clock
count() { local c; c=$(square $TIMER); echo $((16#${c:2:2} * 256 + 16#${c:0:2})); }
t0=$(now_ms)
n0=$(count)
sleep 2
t1=$(now_ms)
n1=$(count)
t2=$(now_ms)
calls=$((n1 - n0)) due=$(((t1 + t2) / 2 - t0))
log "timer: $calls calls in about $due ms"
check "the timer called about every 100 ms ($calls calls in $due ms)" \
    [ $((calls * 100)) -ge $((due * 7 / 10)) -a $((calls * 100)) -le $((due * 13 / 10 + 200)) ]

# --- the message box: modal to the window, answered No and then Yes (its default button)
key m
if wait_for 10 box_window >/dev/null; then
    ok "the message box shows"
    check "the box is captioned Zoravel" [ "$(window_name "$(box_window)")" = Zoravel ]
    # A double click on the window while the box is up reaches no handler.
    double_click_at "$cx" "$cy"
    key n
    expect_square "the answer No" $BOX ff0000
    wait_for 5 no_box || fail "the box stays after its answer"
    expect_square "the window took no click while the box was up" $CLICK ffc000
else
    fail "no message box"
fi
pointer_to $((GX + 5)) $((GY + 5))
key m
if wait_for 10 box_window >/dev/null; then
    key Return
    expect_square "the answer Yes" $BOX 00ff00
else
    fail "no message box the second time"
fi
wait_for 5 no_box || fail "the second box stays"

# --- the application's icons as the window system has them: each size, straight alpha
# icons WIN: "WxH: rrggbbaa..." for each icon of the window's _NET_WM_ICON, its distinct pixels (AARRGGBB).
icons() {
    xprop -id "$1" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON 2>/dev/null | sed 's/^_NET_WM_ICON=//' |
        tr ',' '\n' | tr -d ' ' | awk '{ v[n++] = $1 } END {
            for (p = 0; p + 1 < n; p += 2 + v[p] * v[p + 1]) {
                s = v[p] "x" v[p + 1] ":"; delete seen
                for (j = p + 2; j < p + 2 + v[p] * v[p + 1] && j < n; j++)
                    if (!(v[j] in seen)) { seen[v[j]] = 1; s = s " " sprintf("%08x", v[j]) }
                print s
            } }'
}
ICONS=$(icons "$WIN")
check "the 16 x 16 icon, opaque" grep -qx "16x16: ff204060" <<<"$ICONS"
check "the 32 x 32 icon, half transparent" grep -qx "32x32: 80ff0000" <<<"$ICONS"

# --- a splash: frameless and centred, above the others, without a task-bar entry
named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
gone() { [ -z "$(named "$1")" ]; }
# centred WIN W H: the window has that size, centred on the work area.
centred() {
    local g
    g=$(geometry "$1")
    [ "$g" = "$((wx + (ww - $2) / 2)) $((wy + (wh - $3) / 2)) $2 $3" ]
}
pointer_to $((GX + 5)) $((GY + 5))
key s
if wait_for 10 named "Zoravel port splash" >/dev/null; then
    SPLASH=$(named "Zoravel port splash")
    check "the splash is 100x50, centred ($(geometry "$SPLASH"))" centred "$SPLASH" 100 50
    if under_wm; then
        check "the splash has no task-bar entry" has_state "$SPLASH" _NET_WM_STATE_SKIP_TASKBAR
        check "the splash stays above the others" has_state "$SPLASH" _NET_WM_STATE_ABOVE
    fi
    read -r sx sy _ _ < <(geometry "$SPLASH")
    click_at $((sx + 50)) $((sy + 25))
    wait_for 5 gone "Zoravel port splash" || fail "the splash stays after a click on it"
else
    fail "no splash"
fi

# --- an owned window, modal: centred, kept above its owner, and the owner takes no click
pointer_to $((GX + 5)) $((GY + 5))
key w
if wait_for 10 named "Zoravel port owned" >/dev/null; then
    OWNED=$(named "Zoravel port owned")
    check "the owned window is 120x60, centred ($(geometry "$OWNED"))" centred "$OWNED" 120 60
    if under_wm; then
        check "the owned window belongs to the client's" belongs_to "$OWNED" "$WIN"
        check "one task-bar entry, the client's window ($(task_list_entries | tr '\n' ' '))" \
            [ "$(task_list_entries)" = "$(hex_id "$WIN")" ]
    fi
    double_click_at "$cx" "$cy"
    read -r ox oy _ _ < <(geometry "$OWNED")
    click_at $((ox + 60)) $((oy + 30))
    wait_for 5 gone "Zoravel port owned" || fail "the owned window stays after a click on it"
    expect_square "the owner took no click while its modal window showed" $CLICK ffc000
    sleep 0.7
    double_click_at "$cx" "$cy"
    expect_square "the owner takes clicks again" $CLICK 00c040
else
    fail "no owned window"
fi

# --- the text: GDI's Arial (Liberation Sans under Wine) against the Linux rendering
shot "$WORK/text.png"
"$CONVERT" "$WORK/text.png" -crop "220x40+$((GX + 10))+$((GY + 60))" +repage -depth 8 "ppm:$WORK/text.ppm"
if out=$("$ORACLE" "$WORK/text.ppm" "$WORK/text-linux.ppm"); then ok "$out"; else fail "$out"; fi

# --- the move handle: the system's own move follows the pointer until the button is released
read -r mx my < <(centre "190 110 40 40")
pointer_to "$mx" "$my"
xdotool mousedown 1
for i in $(seq 10); do
    xdotool mousemove_relative -- 5 3
    sleep 0.03
done
xdotool mouseup 1
moved_by() { read -r x y _ _ < <(geometry "$WIN"); [ "$x,$y" = "$((GX + $1)),$((GY + $2))" ]; }
if wait_for 5 moved_by 50 30; then ok "the move handle moved the window by 50,30"; else fail "the window is at $(geometry "$WIN"), not moved by 50,30 from $GX,$GY"; fi
read -r GX GY _ _ < <(geometry "$WIN")

# --- the machine's figures as the port tells them, against Wine's and the host's own
INFO="$APPDATA_DIR/Zoravel port info.txt"
info() { sed -n "s/^$1=//p" "$INFO" | tr -d '\r'; }
registry() { wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_SZ *//p"; }
# ask_info: the client writes the file anew; sets HOST_MS to the moment of the key.
ask_info() {
    rm -f "$INFO"
    pointer_to $((GX + 5)) $((GY + 5))
    HOST_MS=$(now_ms)
    key i
    wait_for 5 grep -qs '^buttonface=' "$INFO"
}
if ask_info; then
    ticks0=$(info ticks) host0=$HOST_MS
    when=$(date -u -d "$(info time)" +%s 2>/dev/null || echo 0)
    check "the system time is UTC now ($(info time))" [ $((when - HOST_MS / 1000)) -ge -2 -a $((when - HOST_MS / 1000)) -le 2 ]
    total=$(($(sed -n 's/^MemTotal: *\([0-9]*\) kB/\1/p' /proc/meminfo) * 1024))
    mem=$(info memory)
    check "the memory is the machine's ($mem of $total bytes)" [ $((mem / 1000)) -ge $((total / 1010)) -a $((mem / 1000)) -le $((total / 990)) ]
    load=$(info load)
    check "the memory load is a percentage ($load)" [ "$load" -ge 1 -a "$load" -le 100 ]
    check "the digit grouping separator is the locale's ($(info separator))" [ "$(info separator)" = "$(registry 'HKCU\Control Panel\International' sThousand)" ]
    check "the button face is the system colour ($(info buttonface))" [ "$(info buttonface)" = "$(registry 'HKCU\Control Panel\Colors' ButtonFace)" ]
    check "the density at 96 dpi is 1 ($(info density))" [ "$(info density)" = 1 ]
    sleep 1
    if ask_info; then
        ticks=$(($(info ticks) - ticks0)) host=$((HOST_MS - host0))
        check "the tick count keeps the clock's pace ($ticks ms in $host ms)" [ $((ticks - host)) -ge -300 -a $((ticks - host)) -le 300 ]
    else
        fail "no second report of the machine's figures"
    fi
else
    fail "no report of the machine's figures"
fi

# --- the close request (WM_DELETE_WINDOW, as a window manager sends it) ends the client
"$WMCLOSE" "$WIN"
if wait_game_exit 10; then
    check "the client ends with 0 on its close ($GAME_STATUS)" [ "$GAME_STATUS" = 0 ]
    check "no session end on a close" [ ! -e "$SESSION_FILE" ]
else
    fail "the close request did not end the client"
    stop_game
fi

# --- the session's end (WM_QUERYENDSESSION, WM_ENDSESSION) saves before the process goes
start_client
wineboot --end-session >"$WORK/wineboot.log" 2>&1
if wait_game_exit 10; then
    check "the client ends with 0 at the session's end ($GAME_STATUS)" [ "$GAME_STATUS" = 0 ]
    check "the session's end saved into %APPDATA%" [ "$(cat "$SESSION_FILE" 2>/dev/null)" = saved ]
else
    fail "the session's end did not end the client"
    stop_game
fi

finish
