#!/usr/bin/env bash
# A screen reader's client plays Zoravel.exe under Wine in a private Xvfb, through Active
# Accessibility alone: msaa_client.exe (built with MinGW against oleacc) reads the game window's
# children by role and name, plays a game to a win through their default actions, reads the
# scores from the board's text, answers the win and record messages and leaves by Exit; the game
# must end with status 0 and the won time saved.
# With PLANTED, a DLL that leaves NAME.loaded beside itself when it is loaded, the game runs from
# a folder of its own, started there, with that DLL in it under the names of the system's DLLs
# it loads at their first use (the settings folder's shell32, the reader's oleacc), which Wine is
# told to take from a file rather than its own, as Windows does: the game must load neither.
# Usage: test_msaa.sh ZORAVEL.EXE MSAA_CLIENT.EXE [DENSITY [PLANTED]]   ($WINEPREFIX: the run's
# prefix; DENSITY: the ratio the prefix's dpi gives the game, 1 unless given)
source "$(dirname "$0")/../e2e/lib.sh" "$1"
CLIENT=$2 DENSITY=${3:-1} PLANTED=${4:-}
source "$(dirname "$0")/session.sh"
SETTINGS="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Zoravel.Ini"
rm -f "$SETTINGS"

start_x
pointer_to 5 5 # no hint over the window
if [ -n "$PLANTED" ]; then
    LATE=(shell32 oleacc)
    mkdir "$WORK/app"
    cp "$ZORAVEL" "$WORK/app/"
    for dll in "${LATE[@]}"; do cp "$PLANTED" "$WORK/app/$dll.dll"; done
    (cd "$WORK/app" && WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$(IFS=,; echo "${LATE[*]}")=n,b" \
        exec wine "./$(basename "$ZORAVEL")") >"$WORK/game.log" 2>&1 &
else
    wine "$ZORAVEL" >"$WORK/game.log" 2>&1 &
fi
GAME_PID=$!
# Into a file: a console helper of Wine's may keep a pipe open after the client has left.
timeout -k 5 120 wine "$CLIENT" "$DENSITY" >"$WORK/client.log" 2>&1
STATUS=$?
cat "$WORK/client.log"
check "the client's checks pass (status $STATUS)" [ "$STATUS" = 0 ]
if wait_game_exit 10; then
    check "the game leaves by Exit's action with status 0 ($GAME_STATUS)" [ "$GAME_STATUS" = 0 ]
else
    fail "the game did not leave by Exit's action"
fi
WON=$(sed -n 's/^ok: the win message reads .*In \([0-9]*\) Sec.*/\1/p' "$WORK/client.log")
BEST=$(saved_best)
saved_won() { [ -n "$WON" ] && [ "$BEST" = "$WON" ]; }
check "Zoravel.Ini holds the won time (${BEST:-none}, the message said ${WON:-nothing})" saved_won
if [ -n "$PLANTED" ]; then
    for dll in "${LATE[@]}"; do
        check "the $dll.dll beside the game is not loaded" [ ! -e "$WORK/app/$dll.dll.loaded" ]
    done
fi
finish
