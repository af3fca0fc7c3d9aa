#!/usr/bin/env bash
# A screen reader's client plays Zoravel.exe under Wine in a private Xvfb, through Active
# Accessibility alone: msaa_client.exe (built with MinGW against oleacc) reads the game window's
# children by role and name, plays a game to a win through their default actions, reads the
# scores from the board's text, answers the win and record messages and leaves by Exit; the game
# must end with status 0 and the won time saved.
# Usage: test_msaa.sh ZORAVEL.EXE MSAA_CLIENT.EXE [DENSITY]   ($WINEPREFIX: the run's prefix;
# DENSITY: the ratio the prefix's dpi gives the game, 1 unless given)
source "$(dirname "$0")/../e2e/lib.sh" "$1"
CLIENT=$2 DENSITY=${3:-1}
source "$(dirname "$0")/session.sh"
SETTINGS="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Zoravel.Ini"
rm -f "$SETTINGS"

start_x
pointer_to 5 5 # no hint over the window
wine "$ZORAVEL" >"$WORK/game.log" 2>&1 &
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
finish
