#!/usr/bin/env bash
# Zoravel.exe under Wine in a private Xvfb, with real input: the splash, then the game window
# about 1.35 s later and the splash gone with it; the window's pixels against the Linux build's
# at 1x; a game started with Start New, a row typed with the keys 1-6 and scored, the answer read
# off the strip with the reveal key, a winning row entered by double-clicks, the win and the
# record message, with a pause on the way; the exit; Zoravel.Ini in %APPDATA% with the won time.
# Then the settings of an older copy, kept in the Windows directory, taken over into %APPDATA%
# with every byte, and the exit question of a running game; last, the session's end, which saves.
# Usage: test_game.sh ZORAVEL.EXE GAME_ORACLE   ($WINEPREFIX: the run's prefix)
source "$(dirname "$0")/../e2e/lib.sh" "$1"
ORACLE=$2
source "$(dirname "$0")/session.sh"
APPDATA_DIR="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming"
WINDOWS_DIR="$WINEPREFIX/drive_c/windows"
SETTINGS="$APPDATA_DIR/Zoravel.Ini"
rm -f "$SETTINGS" "$WINDOWS_DIR/Zoravel.Ini"

start_game() {
    GAME_START_MS=$(now_ms)
    wine "$ZORAVEL" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    GAME_STATUS=
}
# A message box of the game: a window with a title (hints have none) other than the game window.
box_window() {
    local w
    for w in $(visible_windows); do
        [ "$w" != "$GAME_WIN" ] && [ -n "$(window_name "$w")" ] && { echo "$w"; return 0; }
    done
    return 1
}
wait_box() { wait_for "${1:-5}" box_window >/dev/null && MSG=$(box_window); }
no_box() { ! box_window >/dev/null; }
# first_seen SIZE VAR FLOOR: waits for a window of that size; sets VAR to the moment it was seen
# and VAR_AFTER to when the look before it began, not seeing it yet (FLOOR if none did), so that
# the window mapped between the two however long a look took.
first_seen() {
    local after=$3 try deadline=$(($(now_ms) + 60000))
    while try=$(now_ms); ! window_of_size "$1" >/dev/null; do
        [ "$try" -gt "$deadline" ] && return 1
        after=$try
        sleep 0.02
    done
    printf -v "$2" %s "$(now_ms)"
    printf -v "$2_AFTER" %s "$after"
}

start_x
prepare_pictures
pointer_to 5 5 # no hint over the window
start_game

# --- the splash, then the game window about 1.35 s later, the splash gone at the same moment
first_seen 243x167 SPLASH_MS "$GAME_START_MS" || die "no splash; the game said: $(tail -5 "$WORK/game.log" | tr '\n' ' ')"
SPLASH=$(window_of_size 243x167)
first_seen 447x315 GAME_MS "$GAME_START_MS" || die "no game window"
GAME_WIN=$(window_of_size 447x315)
game_origin
wait_for 1 window_gone "$SPLASH"
GONE_MS=$(now_ms)
# Each window is seen a look after it maps, and a look takes longer on a loaded machine; so: no
# sooner than 1.35 s after the start, and about 1.35 s after the splash, where the time between
# the two maps is known to lie between the shortest and the longest the looks allow. A splash
# that stayed two seconds (as Wine does without a manager) would still fail.
shortest=$((GAME_MS_AFTER - SPLASH_MS)) longest=$((GAME_MS - SPLASH_MS_AFTER))
check "the game window shows no sooner than 1.35 s after the start ($((GAME_MS - GAME_START_MS)) ms)" \
    [ $((GAME_MS - GAME_START_MS)) -ge 1350 ]
check "the game window shows about 1.35 s after the splash ($shortest..$longest ms, within 1.1..2.5 s)" \
    [ "$longest" -ge 1100 -a "$shortest" -le 2500 ]
check "the splash goes as it shows ($((GONE_MS - GAME_MS)) ms later)" [ $((GONE_MS - GAME_MS)) -le 500 ]
check "the game window is titled Zoravel" [ "$(window_name "$GAME_WIN")" = Zoravel ]

# --- the pixels against the Linux build's at 1x
sleep 0.5
shot "$WORK/start.png"
"$CONVERT" "$WORK/start.png" -crop "447x315+$GX+$GY" +repage -depth 8 "ppm:$WORK/start.ppm"
if out=$("$ORACLE" "$WORK/start.ppm" "$WORK/linux.ppm" 2>/dev/null); then ok "the window's pixels are the Linux build's: $out"; else fail "the window's pixels: $out"; fi

# --- a game: Start New, a row typed with the keys and scored
click_at $((GX + 70)) $((GY + 200))
T0=$(now_ms)
shot "$WORK/started.png"
expect_pixel "$WORK/started.png" $((GX + 300)) $((GY + 150)) ffffff "Start New: the check board turns white"
reveal_answer || die "the reveal key never showed the answer"
log "answer: ${ANSWER[*]}"
check "the answer is four different animals" [ "$(printf '%s\n' "${ANSWER[@]}" | sort -u | wc -l)" = 4 ]
ROW1=("${ANSWER[3]}" "${ANSWER[2]}" "${ANSWER[1]}" "${ANSWER[0]}")
pointer_to $((GX + 300)) $((GY + 150))
for a in "${ROW1[@]}"; do
    key "$a"
    sleep 0.1
done
row1_scored() { shot "$WORK/row1.png" && [ "$(board_mark "$WORK/row1.png" 1 4)" != none ]; }
wait_for 3 row1_scored
for k in 1 2 3 4; do
    check "row 1 entry $k is the key's animal ${ROW1[k - 1]}" [ "$(board_entry "$WORK/row1.png" 1 "$k")" = "${ROW1[k - 1]}" ]
    check "row 1 mark $k: right animal, wrong place" [ "$(board_mark "$WORK/row1.png" 1 "$k")" = cross ]
done

# --- Pause hides the board, P brings it back with the row
click_at $((GX + 95)) $((GY + 276))
pointer_to 5 5
paused() { shot "$WORK/paused.png" && board_shows_tiles "$WORK/paused.png"; }
check "Pause hides the board" wait_for 3 paused
key p
resumed() { shot "$WORK/resumed.png" && [ "$(board_entry "$WORK/resumed.png" 1 1)" = "${ROW1[0]}" ]; }
check "P resumes the game with its row" wait_for 3 resumed

# --- the winning row by double-clicks on the animals: the win, then the record
for a in "${ANSWER[@]}"; do
    enter_animal "$a"
    sleep 0.15
done
T1=$(now_ms)
wait_box 5 || die "no win message"
check "the win message is captioned Zoravel" [ "$(window_name "$MSG")" = Zoravel ]
shot "$WORK/win.png"
for k in 1 2 3 4; do
    check "row 2 mark $k is a tick" [ "$(board_mark "$WORK/win.png" 2 "$k")" = tick ]
done
key Return
wait_for 3 window_gone "$MSG" || die "Enter left the win message open"
FIRST=$MSG
wait_box 5 || die "no record message"
check "the record message is a box of its own" [ "$MSG" != "$FIRST" ]
key Return
check "the record message is answered" wait_for 3 no_box
WON_SECONDS=$(((T1 - T0) / 1000))
shot "$WORK/ended.png"
check "the game's end shows the answer on the strip" [ "$(strip_animals "$WORK/ended.png")" = "${ANSWER[*]}" ]

# --- the exit door: the game ends and the best time is in %APPDATA%
click_at $((GX + 33)) $((GY + 288))
if wait_box 2; then key Return; fi # a question, if one is asked
wait_game_exit 10 || die "the exit door did not end the game"
check "exit status 0 ($GAME_STATUS)" [ "$GAME_STATUS" = 0 ]
BEST=$(saved_best)
log "won in about $WON_SECONDS s; saved best time: ${BEST:-none}"
best_is_won_time() { [ -n "$BEST" ] && [ "$BEST" -ge $((WON_SECONDS - 4)) ] && [ "$BEST" -le $((WON_SECONDS + 1)) ]; }
check "Zoravel.Ini in %APPDATA% holds the won time (${BEST:-none})" best_is_won_time
check "nothing written into the Windows directory" [ ! -e "$WINDOWS_DIR/Zoravel.Ini" ]

# --- an older copy's record in the Windows directory: read, and the save goes to %APPDATA%
rm -f "$SETTINGS"
OLD=$'[Other]\r\nKept=yes\r\n[Time]\r\nBest=900\r\n'
printf %s "$OLD" >"$WINDOWS_DIR/Zoravel.Ini"
cp "$WINDOWS_DIR/Zoravel.Ini" "$WORK/old.ini"
start_game
first_seen 447x315 GAME_MS "$GAME_START_MS" || die "no game window the second time"
GAME_WIN=$(window_of_size 447x315)
game_origin
sleep 0.3
# Left during a game, which asks first; Enter answers Yes. The save writes the record it read,
# and only into %APPDATA%.
click_at $((GX + 70)) $((GY + 200))
click_at $((GX + 33)) $((GY + 288))
wait_box 5 || die "no exit question"
check "the exit question is captioned Exit" [ "$(window_name "$MSG")" = Exit ]
check "the game runs on under the question" game_running
key Return
wait_game_exit 10 || die "Yes to the exit question did not end the game"
check "exit status 0 after the question ($GAME_STATUS)" [ "$GAME_STATUS" = 0 ]
check "the old record is now in %APPDATA% ($(saved_best))" [ "$(saved_best)" = 900 ]
check "with the old file's other entries" grep -q '^Kept=yes' "$SETTINGS"
check "the old file is left as it was" cmp -s "$WINDOWS_DIR/Zoravel.Ini" "$WORK/old.ini"
rm -f "$WINDOWS_DIR/Zoravel.Ini"

# --- the session's end (log off, shut down) closes the game with the save, as a close does
start_game
first_seen 447x315 GAME_MS "$GAME_START_MS" || die "no game window the third time"
GAME_WIN=$(window_of_size 447x315)
game_origin
sleep 0.3
click_at $((GX + 70)) $((GY + 200))
T0=$(now_ms)
reveal_answer || die "the reveal key never showed the answer the third time"
for a in "${ANSWER[@]}"; do
    enter_animal "$a"
    sleep 0.15
done
WON_SECONDS=$((($(now_ms) - T0) / 1000))
wait_box 5 || die "no win message the third time"
key Return
wait_for 3 window_gone "$MSG" || die "Enter left the win message open"
wait_box 5 && key Return # the record, better than 900 s
wait_for 3 no_box || die "the record message stays"
wineboot --end-session >"$WORK/wineboot.log" 2>&1
if wait_game_exit 10; then
    check "the game ends with 0 at the session's end ($GAME_STATUS)" [ "$GAME_STATUS" = 0 ]
    BEST=$(saved_best)
    check "the session's end saved the won time (${BEST:-none}, won in about $WON_SECONDS s)" best_is_won_time
else
    fail "the session's end did not end the game"
fi
finish
