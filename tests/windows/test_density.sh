#!/usr/bin/env bash
# Zoravel.exe under Wine in a private Xvfb on screens of 96, 144, 192, 288 and 384 dpi (Wine's
# LogPixels, set for these runs and put back after them): the splash, the game window and About
# are their layout at the whole ratio (150 % rounds to 2x), and the game window's pixels are the
# Linux build's at that ratio with the dense art, outside the text. A WM_DPICHANGED sent to the
# running window, as Windows sends one when the window moves to a monitor of another density,
# lays it out and draws it anew at the new ratio. At 96 dpi, the task bar's icon: the window's
# _NET_WM_ICON holds the application icon's pictures, and the executable's first icon group
# holds the four pictures of the application icon.
# Usage: test_density.sh ZORAVEL.EXE GAME_ORACLE WIN_PROBE.EXE   ($WINEPREFIX: the run's prefix)
source "$(dirname "$0")/../e2e/lib.sh" "$1"
source "$(dirname "$0")/../e2e/icons.sh"
ORACLE=$2 PROBE=$3
source "$(dirname "$0")/session.sh"
SETTINGS="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Zoravel.Ini"

# The screen's density is the user's LogPixels; the prefix's own value comes back at the end, so
# that the other tests of the run see 96 dpi.
DESKTOP='HKCU\Control Panel\Desktop'
LOGPIXELS=
restore_dpi() {
    [ -n "${LOGPIXELS_READ:-}" ] || return 0
    if [ -n "$LOGPIXELS" ]; then
        wine reg add "$DESKTOP" /v LogPixels /t REG_DWORD /d "$((LOGPIXELS))" /f >/dev/null 2>&1
    else
        wine reg delete "$DESKTOP" /v LogPixels /f >/dev/null 2>&1
    fi
}
trap 'stop_process "$GAME_PID"; restore_dpi; cleanup' EXIT
# Read once the display is up: every Wine process of the prefix joins the desktop of the first.
read_dpi() {
    LOGPIXELS=$(wine reg query "$DESKTOP" /v LogPixels 2>/dev/null | tr -d '\r' | awk '$1 == "LogPixels" { print $3 }')
    LOGPIXELS_READ=1
}
set_dpi() { wine reg add "$DESKTOP" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 || die "LogPixels $1 not set"; }

start_game() {
    rm -f "$SETTINGS"
    wine "$ZORAVEL" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    GAME_STATUS=
}
# shows_size WINDOW SIZE: the window is SIZE ("894x630") device pixels.
shows_size() { local g; g=$(geometry "$1"); set -- $g "$2"; [ "$3x$4" = "$5" ]; }
# pixels_at K [ART]: the game window against the Linux build at ratio K (pictures of ART); a
# repaint after a change of size may take a moment under load.
pixels_at() {
    local k=$1 art=${2:-$1} name out
    name="$WORK/window-$((++PIXEL_RUNS))-${k}x"
    linux_pixels() {
        shot "$WORK/window.png"
        "$CONVERT" "$WORK/window.png" -crop "$((447 * k))x$((315 * k))+$GX+$GY" +repage -depth 8 "ppm:$name.ppm"
        out=$("$ORACLE" --ratio="$k" --art="$art" "$name.ppm" "$name-linux.ppm" 2>/dev/null)
    }
    if wait_for 8 linux_pixels; then
        ok "${k}x (art ${art}x): the window's pixels are the Linux build's: $out"
    else
        fail "${k}x (art ${art}x): the window's pixels: $out"
    fi
}
# The visible windows of the game with their geometry, for a failure's message.
windows_seen() { local w; for w in $(visible_windows); do printf '%s ' "[$(geometry "$w")]"; done; }
# leave K: the exit image ends the game.
leave() {
    click_at $((GX + 33 * $1)) $((GY + 288 * $1))
    if wait_game_exit 10; then
        check "left with status 0 ($GAME_STATUS)" [ "$GAME_STATUS" = 0 ]
    else
        fail "the exit image did not end the game"
        stop_process "$GAME_PID"
        GAME_PID=
    fi
}
# start_at DPI K: the game on a screen of DPI; its splash and then its window at ratio K.
start_at() {
    local dpi=$1 k=$2
    log "--- $dpi dpi: expecting ${k}x"
    set_dpi "$dpi"
    pointer_to 1 1 # no hint over the window
    start_game
    local splash="$((243 * k))x$((167 * k))" size="$((447 * k))x$((315 * k))"
    if wait_for 30 window_of_size "$splash" >/dev/null; then ok "$dpi dpi: the splash is $splash"; else fail "$dpi dpi: no splash of $splash"; fi
    wait_for 10 window_of_size "$size" >/dev/null || die "$dpi dpi: no game window of $size, but $(windows_seen); the game said: $(tail -3 "$WORK/game.log" | tr '\n' ' ')"
    ok "$dpi dpi: the game window is $size"
    GAME_WIN=$(window_of_size "$size")
    game_origin
}
# dpi_changed DPI K: a WM_DPICHANGED of DPI; the window is then its layout at ratio K.
dpi_changed() {
    local size="$((447 * $2))x$((315 * $2))"
    wine "$PROBE" dpi Zoravel "$1" >"$WORK/probe.log" 2>&1 || fail "WM_DPICHANGED $1 not sent: $(cat "$WORK/probe.log")"
    check "after WM_DPICHANGED $1 the game window is $size" wait_for 5 shows_size "$GAME_WIN" "$size"
    game_origin
}
# about_at K: About, opened with A, is its layout at ratio K; Enter closes it.
about_at() {
    local size="$((291 * $1))x$((238 * $1))" about
    key a
    about_shows() { about=$(xdotool search --onlyvisible --name '^About Zoravel$' 2>/dev/null | head -1) && [ -n "$about" ]; }
    if wait_for 5 about_shows; then
        if wait_for 3 shows_size "$about" "$size"; then ok "About is $size"; else fail "About is $(geometry "$about"), not $size"; fi
        key Return
        wait_for 3 window_gone "$about" || fail "Enter left About open"
    else
        fail "A opened no About window"
    fi
}

PIXEL_RUNS=0
start_x 2560x1600x24
read_dpi

# --- 96 dpi: the icons; then the window moved to screens of 192, 288 and 96 dpi
start_at 96 1
check_app_icon "$GAME_WIN" 256c
mkdir -p "$WORK/icons"
if wine "$PROBE" icons "$(winepath -w "$ZORAVEL")" "$(winepath -w "$WORK/icons")" >"$WORK/icons.txt" 2>&1; then
    check "the executable's first icon group is 16 x 16 in 16 and 256 colours, then 32 x 32 alike ($(tr '\n' ';' <"$WORK/icons.txt"))" \
        [ "$(tr -d '\r' <"$WORK/icons.txt" | tr '\n' ';')" = "1 16 16 4;2 16 16 8;3 32 32 4;4 32 32 8;" ]
    n=0
    for f in app_icon_16_16c app_icon_16_256c app_icon_32_16c app_icon_32_256c; do
        n=$((n + 1))
        check "its image $n is $f.png" cmp -s "$WORK/icons/$n.img" "$REPO/assets/$f.png"
    done
else
    fail "the executable's icons: $(cat "$WORK/icons.txt")"
fi
dpi_changed 192 2
pixels_at 2 1
about_at 2
dpi_changed 288 3
pixels_at 3 1
dpi_changed 96 1
pixels_at 1 1
leave 1

# --- dense screens from the start: the dense art (at 4x the 2x art doubled)
for run in "144 2 2" "192 2 2" "288 3 3" "384 4 2"; do
    set -- $run
    start_at "$1" "$2"
    pixels_at "$2" "$3"
    about_at "$2"
    leave "$2"
done
finish
