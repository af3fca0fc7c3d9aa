#!/usr/bin/env bash
# The covered answer strip of Zoravel.exe under Wine: the Linux build's end-to-end test, with the
# game started by Wine and a Windows program's window as the cover (cover.cpp says how the part
# it uncovers is exposed).
# Usage: test_cover.sh ZORAVEL.EXE COVER.EXE   ($WINEPREFIX: the run's prefix)
set -euo pipefail
source "$(dirname "$0")/session.sh"
# No settings of an earlier test of the run: the Linux test's game starts without any, so that
# its win is a record and the record message is the one its Return answers.
rm -f "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Zoravel.Ini"
export ZORAVEL_E2E_LAUNCHER=wine ZORAVEL_COVER="wine ${2:?usage: test_cover.sh ZORAVEL.EXE COVER.EXE}"
exec bash "$(dirname "$0")/../e2e/test_cover.sh" "$1"
