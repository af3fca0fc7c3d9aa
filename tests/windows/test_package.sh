#!/usr/bin/env bash
# The Windows delivery of tools/package windows: the zip's three files (the exe stripped, 64-bit,
# importing only the system's DLLs), the same two files again from a second run; then the
# installer under Wine in a private Xvfb, silently, for one user and for all users: the files,
# the Start-menu shortcut, the uninstall key Apps & features lists; the game started from the
# shortcut shows its window and leaves by its door; the uninstall by the key's quiet command
# takes away all it installed and leaves the player's Zoravel.Ini as it was.
# Usage: test_package.sh DIST BUILD   ($WINEPREFIX: a prefix of this test's own)
source "$(dirname "$0")/../e2e/lib.sh" "$1"
DIST=$1 BUILD=$2
: "${WINEPREFIX:?a prefix of this test alone}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
ZIP="$DIST/zoravel-1.10-windows-x64.zip"
SETUP="$DIST/zoravel-1.10-setup.exe"
USER_NAME=$(id -un)
C="$WINEPREFIX/drive_c"
APPDATA_DIR="$C/users/$USER_NAME/AppData/Roaming"
SETTINGS="$APPDATA_DIR/Zoravel.Ini"
KEY='Software\Microsoft\Windows\CurrentVersion\Uninstall\Zoravel'

end_wine() { wineserver -k 2>/dev/null; cleanup; }
trap end_wine EXIT

# --- the zip
[ -f "$ZIP" ] && [ -f "$SETUP" ] || die "no zip or installer in $DIST"
mkdir -p "$WORK/zip"
python3 -m zipfile -e "$ZIP" "$WORK/zip" || die "the zip does not unpack"
check "the zip holds Zoravel.exe, LICENSE and README.txt, no more" \
    [ "$(python3 -m zipfile -l "$ZIP" | awk 'NR > 1 { print $1 }' | sort | tr '\n' ' ')" = "LICENSE README.txt Zoravel.exe " ]
check "LICENSE is the repository's" cmp -s "$WORK/zip/LICENSE" "$REPO/LICENSE"
check "README.txt names the version" grep -q '^Zoravel 1\.10 for Windows' "$WORK/zip/README.txt"
check "README.txt has Windows line ends" [ "$(grep -c $'\r$' "$WORK/zip/README.txt")" = "$(wc -l <"$WORK/zip/README.txt")" ]
EXE="$WORK/zip/Zoravel.exe"
OBJDUMP=x86_64-w64-mingw32-objdump
check "Zoravel.exe is a 64-bit Windows program" grep -q 'file format pei-x86-64' <("$OBJDUMP" -f "$EXE")
check "Zoravel.exe is stripped: no debug sections" [ -z "$("$OBJDUMP" -h "$EXE" | grep -o '\.debug_[a-z]*')" ]
check "Zoravel.exe is stripped: no symbols" grep -q 'no symbols' <("$OBJDUMP" -t "$EXE")
check "Zoravel.exe needs only the system's DLLs" bash "$(dirname "$0")/imports.sh" "$OBJDUMP" "$EXE"

# --- the same tree gives the same two files
if "$REPO/tools/package" windows --out "$WORK/again" --build "$BUILD" >"$WORK/again.log" 2>&1; then
    check "a second run gives the same zip" cmp -s "$ZIP" "$WORK/again/${ZIP##*/}"
    check "a second run gives the same installer" cmp -s "$SETUP" "$WORK/again/${SETUP##*/}"
else
    fail "the second run of tools/package windows: $(tail -5 "$WORK/again.log" | tr '\n' ' ')"
fi

# --- the installer, for each mode
start_x
files_now() { (cd "$C" && find . -path './users/*/Temp' -prune -o -print | sort); }
# The registry's lines that name Zoravel, without the keys' times: the user's own folders may
# (a user named zoravel-ci), so the lines before the install are the measure. Left out: the
# system's list of files to delete at the next start, where the uninstaller puts the copy of
# itself that it ran from the temporary folder (as every NSIS uninstaller does).
registry_zoravel() {
    cat "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" | grep -i zoravel | grep -v '^"PendingFileRenameOperations"=' |
        sed -E 's/^(\[.*\]) [0-9]+$/\1/' | sort -u
}
# The values of the uninstall key in a hive, as NAME=VALUE lines; fails without the key.
uninstall_key() { wine reg query "$1\\$KEY" 2>/dev/null | tr -d '\r' | sed -n 's/^    \([A-Za-z]*\)    REG_[A-Z]*    /\1=/p' | grep .; }
no_uninstall_key() { ! uninstall_key "$1" >/dev/null; }
value() { sed -n "s/^$1=//p" <<<"$2"; }
zoravel_window() {
    local w
    for w in $(xdotool search --onlyvisible --name '^Zoravel$' 2>/dev/null); do
        [ "$(geometry "$w" | cut -d' ' -f3-)" = "447 315" ] && { echo "$w"; return 0; }
    done
    return 1
}
no_zoravel_window() { ! zoravel_window >/dev/null; }
server_done() { timeout "${1:-30}" wineserver -w; }

# The player's settings, written before the install: the uninstall must leave them.
mkdir -p "$APPDATA_DIR"
printf '[Player]\r\nNote=kept\r\n[Time]\r\nBest=321\r\n' >"$SETTINGS"

# MODE  install folder (Windows path)  hive  the other hive  shortcut (from drive_c)
MODES=(
    "CurrentUser|C:\\users\\$USER_NAME\\AppData\\Local\\Programs\\Zoravel|HKCU|HKLM|users/$USER_NAME/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Zoravel.lnk"
    "AllUsers|C:\\Program Files\\Zoravel|HKLM|HKCU|ProgramData/Microsoft/Windows/Start Menu/Programs/Zoravel.lnk"
)
for row in "${MODES[@]}"; do
    IFS='|' read -r mode inst hive other lnk <<<"$row"
    dir="$C/$(sed -e 's,^C:\\,,' -e 's,\\,/,g' <<<"$inst")"
    lnk="$C/$lnk"
    log "--- /$mode into $inst"
    files_now >"$WORK/before.txt"
    registry_zoravel >"$WORK/registry-before.txt"
    timeout 60 wine "$SETUP" /S "/$mode" >"$WORK/setup.log" 2>&1
    status=$?
    check "/S /$mode: the installer ends with 0 ($status)" [ "$status" = 0 ]
    server_done
    check "/$mode: Zoravel.exe, LICENSE, README.txt and the uninstaller in $inst" \
        [ "$(cd "$dir" 2>/dev/null && ls | tr '\n' ' ')" = "LICENSE README.txt Uninstall.exe Zoravel.exe " ]
    check "/$mode: the installed Zoravel.exe is the zip's" cmp -s "$dir/Zoravel.exe" "$EXE"
    check "/$mode: the Start-menu shortcut ${lnk#"$C/"}" [ -f "$lnk" ]
    check "/$mode: the shortcut points at the installed Zoravel.exe" \
        grep -qF "$inst\\Zoravel.exe" <(strings "$lnk" 2>/dev/null; strings -el "$lnk" 2>/dev/null)
    values=$(uninstall_key "$hive") || fail "/$mode: no uninstall key in $hive"
    for expected in "DisplayName=Zoravel" "DisplayVersion=1.10" "Publisher=Quennick" \
        "DisplayIcon=$inst\\Zoravel.exe,0" "InstallLocation=$inst"; do
        check "/$mode: $hive's uninstall key: $expected" grep -qxF "$expected" <<<"$values"
    done
    uninstall=$(value UninstallString "$values") quiet=$(value QuietUninstallString "$values")
    check "/$mode: UninstallString runs the installed uninstaller ($uninstall)" [ "${uninstall%%\" *}\"" = "\"$inst\\Uninstall.exe\"" ]
    check "/$mode: QuietUninstallString is it with /S ($quiet)" [ "$quiet" = "$uninstall /S" ]
    check "/$mode: no uninstall key in $other" no_uninstall_key "$other"

    if [ "$mode" = CurrentUser ]; then
        # The game from the shortcut, as the Start menu starts it; the door ends it with a save.
        touch -d '2001-01-01' "$SETTINGS"
        touch "$WORK/started"
        wine start /unix "$lnk" >"$WORK/game.log" 2>&1
        if wait_for 30 zoravel_window >/dev/null; then
            ok "the game started from the shortcut shows its window"
            read -r GX GY _ < <(geometry "$(zoravel_window)")
            sleep 1
            click_at $((GX + 33)) $((GY + 288))
            check "the door ends the installed game" wait_for 10 no_zoravel_window
            server_done 20
            check "the game saved into %APPDATA%\\Zoravel.Ini as it closed" [ "$SETTINGS" -nt "$WORK/started" ]
            check "the game kept the player's best time" grep -q '^Best=321' "$SETTINGS"
        else
            fail "no game window from the shortcut: $(tail -5 "$WORK/game.log" | tr '\n' ' ')"
        fi
    fi

    # The uninstall as Apps & features runs it: the key's quiet command.
    cp "$SETTINGS" "$WORK/settings.ini"
    exe=${quiet#\"} exe=${exe%%\"*} args=${quiet#\"*\" }
    # shellcheck disable=SC2086 # the command's own words
    timeout 60 wine "$exe" $args >"$WORK/uninstall.log" 2>&1
    server_done
    # The user's program folder is a folder of Windows' own (FOLDERID_UserProgramFiles), for
    # every per-user program: it stays.
    check "/$mode: the uninstall removes every file it installed" \
        diff <(files_now | grep -vx './users/[^/]*/AppData/Local/Programs') <(grep -vx './users/[^/]*/AppData/Local/Programs' "$WORK/before.txt")
    check "/$mode: and the uninstall key" no_uninstall_key "$hive"
    check "/$mode: no key or value of the install is left in the registry" \
        diff <(registry_zoravel) "$WORK/registry-before.txt"
    check "/$mode: Zoravel.Ini stays as it was" cmp -s "$SETTINGS" "$WORK/settings.ini"
done
finish
