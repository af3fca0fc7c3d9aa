#!/usr/bin/env bash
# Under a real window manager (openbox): the game window has no frame and opens centred, the
# splash stays above another program's window, the About window, the messages, the exit question
# and the error box are modal and stay above the game window, the move handle hands the drag to
# the window manager, and the task list holds the game window alone, titled "Zoravel".
source "$(dirname "$0")/lib.sh" "$1"
E2E_WM=openbox

start_x
prepare_pictures
# Another program's window where the splash will show.
xmessage -geometry +380+290 "another program" >/dev/null 2>&1 &
OTHER_PID=$!
trap 'kill $OTHER_PID 2>/dev/null; cleanup' EXIT
other_program() { xdotool search --classname xmessage 2>/dev/null | head -1; }
wait_for 5 other_program >/dev/null || die "the other program's window never showed"
OTHER=$(other_program)

start_game
wait_for 5 window_of_size 243x167 >/dev/null || die "the splash never showed"
SPLASH=$(window_of_size 243x167)
check "splash without a frame" [ "$(frame_extents "$SPLASH")" = "0, 0, 0, 0" ]
check "splash centred" [ "$(geometry "$SPLASH")" = "390 300 243 167" ]
xdotool windowactivate --sync "$OTHER" 2>/dev/null
xdotool windowraise "$OTHER"
sleep 0.3
check "the other program is active" [ "$(root_windows _NET_ACTIVE_WINDOW)" = "$(hex_id "$OTHER")" ]
check "the splash stays above the active program" stacked_above "$SPLASH" "$OTHER"
check "the splash has no task-list entry" [ -z "$(task_list_entries)" ]

wait_for_game_window
check "game window without a frame" [ "$(frame_extents "$GAME_WIN")" = "0, 0, 0, 0" ]
check "game window centred" [ "$(geometry "$GAME_WIN")" = "288 226 447 315" ]
check "game window above the other program" stacked_above "$GAME_WIN" "$OTHER"
check "one task-list entry: the game window" [ "$(task_list_entries)" = "$(hex_id "$GAME_WIN")" ]
check "the entry is titled Zoravel" [ "$(xprop -id "$GAME_WIN" _NET_WM_NAME)" = '_NET_WM_NAME(UTF8_STRING) = "Zoravel"' ]
check "the entry has an icon" bash -c "xprop -id $GAME_WIN _NET_WM_ICON | grep -q 'Icon (32 x 32)'"
sleep 0.3
shot "$WORK/window.png"
expect_pixel "$WORK/window.png" "$GX" $((GY + 150)) 009fec "the rim is the window's edge"
expect_pixel "$WORK/window.png" $((GX + 446)) $((GY + 150)) 004a6f "the dark rim too"

# The move handle: the window manager moves the window. Its move, unlike one the game would make
# itself, is cancelled by Esc while the button is held, which puts the window back.
HX=$((GX + 421)) HY=$((GY + 20))
drag_handle() { # drag_handle DX DY: press on the handle, move there in five steps, button held
    pointer_to $HX $HY
    xdotool mousedown 1
    local step
    for step in 1 2 3 4 5; do
        pointer_to $((HX + $1 * step / 5)) $((HY + $2 * step / 5))
        sleep 0.03
    done
    sleep 0.2
}
drag_handle -150 -100
check "the window follows the held button" [ "$(geometry "$GAME_WIN")" = "138 126 447 315" ]
xdotool key Escape # not key(): its --clearmodifiers would let go of the button first
sleep 0.2
check "Esc puts it back: the window manager was moving it" [ "$(geometry "$GAME_WIN")" = "288 226 447 315" ]
xdotool mouseup 1
sleep 0.2
drag_handle -150 -100
xdotool mouseup 1
sleep 0.1
pointer_to 900 700
sleep 0.3
check "dropped where released" [ "$(geometry "$GAME_WIN")" = "138 126 447 315" ]
check "still no frame" [ "$(frame_extents "$GAME_WIN")" = "0, 0, 0, 0" ]
game_origin

# frame_off_centre WIN: how far the window's frame (its client area and the window manager's
# extents around it) lies from the screen's centre, "DX DY" in half pixels.
frame_off_centre() {
    local g e
    g=$(geometry "$1")
    e=$(frame_extents "$1" | tr -d ,)
    [ -n "$g" ] && [ -n "$e" ] || return 1
    set -- $g $e # x y w h left right top bottom
    echo $((2 * ($1 - $5) + ($3 + $5 + $6) - 1024)) $((2 * ($2 - $7) + ($4 + $7 + $8) - 768))
}
# frame_centred WIN: the frame lies centred within a pixel, and the window manager gave one.
frame_centred() {
    local d
    d=$(frame_off_centre "$1") || return 1
    set -- $d
    [ "$(frame_extents "$FRAMED")" != "0, 0, 0, 0" ] && [ "${1#-}" -le 2 ] && [ "${2#-}" -le 2 ]
}
centred_frame() { # centred_frame WIN what
    FRAMED=$1
    if wait_for 2 frame_centred "$1"; then ok "$2's frame is centred (off by $(frame_off_centre "$1") half pixels)"
    else fail "$2's frame is not centred: off by $(frame_off_centre "$1") half pixels, extents $(frame_extents "$1")"; fi
}

# owned_box WIN what: a modal box of the game window, above it, with no task-list entry.
owned_box() {
    centred_frame "$1" "$2"
    check "$2 is modal" has_state "$1" _NET_WM_STATE_MODAL
    check "$2 belongs to the game window" belongs_to "$1" "$GAME_WIN"
    check "$2 is above the game window" stacked_above "$1" "$GAME_WIN"
    check "$2 has no task-list entry" [ "$(task_list_entries)" = "$(hex_id "$GAME_WIN")" ]
}

click_at $((GX + 70)) $((GY + 28)) # the maker banner
wait_message 5 || die "the banner did not open the About window"
ABOUT=$MSG
owned_box "$ABOUT" "About"
click_at $((GX + 300)) $((GY + 150)) # on the game window: it takes no input, About stays on top
sleep 0.3
check "About stays above the clicked game window" stacked_above "$ABOUT" "$GAME_WIN"
check "About still open" window_visible "$ABOUT"
key Escape
check "Esc closes About" wait_for 3 window_gone "$ABOUT"

# A won game: the win and record messages.
click_at $((GX + 70)) $((GY + 200))
reveal_answer || die "the reveal key never showed the answer"
for a in "${ANSWER[@]}"; do
    enter_animal "$a"
    sleep 0.15
done
wait_message 5 || die "no win message"
owned_box "$MSG" "the win message"
key Return
check "win message dismissed" wait_for 3 window_gone "$MSG"
wait_message 5 || die "no record message"
owned_box "$MSG" "the record message"
key Return
check "record message dismissed" wait_for 3 only_game_window
game_active() { [ "$(root_windows _NET_ACTIVE_WINDOW)" = "$(hex_id "$GAME_WIN")" ]; }
check "the game window has the keyboard again" wait_for 3 game_active

# The exit question during a game; No keeps the game.
key s
sleep 0.3
shot "$WORK/second.png"
check "S started a new game" [ "$(board_entry "$WORK/second.png" 1 1)" = 0 ]
click_at $((GX + 33)) $((GY + 288))
wait_message 5 || die "no exit question"
owned_box "$MSG" "the exit question"
key Escape
check "No keeps the game" wait_for 3 only_game_window
sleep 0.5 # a click this soon at the same place would be the second half of a double click
click_at $((GX + 33)) $((GY + 288))
wait_message 5 || die "no exit question"
key Return
wait_game_exit 5 || die "Yes did not end the game"
check "exit status 0" [ "$GAME_STATUS" = 0 ]
check "the record is saved" grep -qE '^Best=[0-9]{1,2}$' "$SETTINGS"

# The error box of a failed save.
BLOCKER="$WORK/not-a-directory"
: >"$BLOCKER"
XDG_CONFIG_HOME="$BLOCKER" start_game
wait_for_game_window
click_at $((GX + 33)) $((GY + 288))
wait_message 5 || die "no error box after a failed save"
owned_box "$MSG" "the error box"
key Return
check "error box dismissed" wait_for 3 only_game_window
finish
