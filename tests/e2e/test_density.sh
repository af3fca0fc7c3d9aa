#!/usr/bin/env bash
# The game on dense screens: at QT_SCALE_FACTOR 2 and 3, and on desktops whose Xft.dpi is 192,
# 144 (150 %, rounded to 2x) and 120 (125 %, rounded to 1x), the window is its layout in device
# pixels, its rim lies on whole device pixels, its pictures are the art of that density (not
# the 1x art enlarged), and an animal entered by a real double click lands on the board as the
# dense cell. Each run leaves through the exit image with status 0.
source "$(dirname "$0")/lib.sh" "$1"

# Room for the window at 3x; the server keeps the X resources set between runs (-noreset).
start_x 2560x1600x24

# desktop_dpi N: the desktop's Xft.dpi, as a session writes it into the X resources.
desktop_dpi() { xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s\n' "$1")"; }

# art FILE K: a PNG of the picture's art of density K, from assets/.
art() {
    local f=$1 k=$2 name=$1
    [ "$k" = 1 ] || name="${f%.*}@${k}x.${f##*.}"
    "$CONVERT" "$REPO/assets/$name" "$WORK/art-$k-${f%.*}.png"
    echo "$WORK/art-$k-${f%.*}.png"
}

differs() { ! same_image "$1" "$2"; }

# shows_art SHOT FILE K X Y W H: the 1x rectangle X Y W H of the window shows FILE's art of
# density K, and not its 1x art enlarged.
shows_art() {
    local shot=$1 file=$2 k=$3 x=$4 y=$5 w=$6 h=$7 want
    crop "$shot" $((w * k)) $((h * k)) $((GX + x * k)) $((GY + y * k)) "$WORK/shown.png"
    want=$(art "$file" "$k")
    check "$file shows its ${k}x art" same_image "$WORK/shown.png" "$want"
    if [ "$k" != 1 ]; then
        "$CONVERT" "$REPO/assets/$file" -scale $((100 * k))% "$WORK/enlarged.png"
        check "$file is not the 1x picture enlarged" differs "$WORK/shown.png" "$WORK/enlarged.png"
    fi
}

# The first cell of the board shows the penguin's cell of density $K.
board_shows_penguin() {
    shot "$WORK/board.png"
    crop "$WORK/board.png" $((16 * K)) $((16 * K)) $((GX + 185 * K)) $((GY + 48 * K)) "$WORK/cell.png"
    crop "$(art collection.bmp "$K")" $((16 * K)) $((16 * K)) 0 0 "$WORK/penguin-cell.png"
    same_image "$WORK/cell.png" "$WORK/penguin-cell.png"
}

# run_at WHAT K: the game started under the environment set now shows at density K.
run_at() {
    local what=$1
    K=$2
    log "$what: expecting ${K}x"
    start_game
    local size="$((447 * K))x$((315 * K))"
    if ! wait_for 10 window_of_size "$size" >/dev/null; then
        fail "$what: no game window of $size"
        stop_game
        return
    fi
    ok "$what: the game window is $size device pixels"
    GAME_WIN=$(window_of_size "$size")
    game_origin
    sleep 0.3
    shot "$WORK/window.png"
    # The rim: two 1x rings, light on the left, dark on the right, each K device pixels wide.
    local y=$((GY + 150 * K)) i
    for i in $(seq 0 $((2 * K - 1))); do
        expect_pixel "$WORK/window.png" $((GX + i)) "$y" 009fec "$what: rim left"
        expect_pixel "$WORK/window.png" $((GX + 447 * K - 1 - i)) "$y" 004a6f "$what: rim right"
    done
    shows_art "$WORK/window.png" quennick.bmp "$K" 9 9 123 39
    shows_art "$WORK/window.png" tick.bmp "$K" 10 111 18 18
    shows_art "$WORK/window.png" cross.bmp "$K" 10 59 18 18

    # Start, enter the penguin by a real double click, pause, leave.
    click_at $((GX + 70 * K)) $((GY + 200 * K))
    sleep 0.3
    double_click_at $((GX + 155 * K)) $((GY + 62 * K))
    check "$what: the penguin's ${K}x cell is on the board" wait_for 3 board_shows_penguin
    click_at $((GX + 95 * K)) $((GY + 276 * K))
    sleep 0.3
    click_at $((GX + 33 * K)) $((GY + 288 * K))
    if wait_game_exit 5; then
        check "$what: left with status 0" [ "$GAME_STATUS" = 0 ]
    else
        fail "$what: the exit image did not end the game"
        stop_game
    fi
}

# Ends a run that went wrong, so that the next one starts alone.
stop_game() {
    kill "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=
}

export QT_SCALE_FACTOR=2
run_at "QT_SCALE_FACTOR=2" 2
export QT_SCALE_FACTOR=3
run_at "QT_SCALE_FACTOR=3" 3
unset QT_SCALE_FACTOR

desktop_dpi 192
run_at "Xft.dpi 192" 2
desktop_dpi 144
run_at "Xft.dpi 144 (150 %)" 2
desktop_dpi 120
run_at "Xft.dpi 120 (125 %)" 1
finish
