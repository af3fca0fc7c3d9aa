#!/usr/bin/env bash
# The package as a player gets it: apt-get installs it, the game is started exactly as the
# installed menu entry's Exec line says, under a private X server and with a fresh home; a row
# is entered and scored, the next row wins, the exit image leaves with status 0, and the best
# time is in the settings file at its documented default place, ~/.config/Zoravel.Ini.
#
# Installing needs root or sudo without a password; the package is removed (purged) afterwards
# when the test installed it. When this very build of the package is installed already (by root,
# before the tests run as an ordinary user), the test uses it and neither installs nor removes
# anything. Otherwise, without root or sudo, it is skipped (exit 77).
#
# Use: test_install.sh DIST_DIR   (where tools/package put the package)
set -uo pipefail

DIST=${1:?usage: $0 DIST_DIR}
SKIP=77
debs=("$DIST"/zoravel_*.deb)
[ "${#debs[@]}" = 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: expected one package in $DIST: ${debs[*]}" >&2; exit 1; }
DEB=$(cd "$(dirname "${debs[0]}")" && pwd)/$(basename "${debs[0]}")
VERSION=$(dpkg-deb -f "$DEB" Version)
DESKTOP=/usr/share/applications/example.zoravel.Zoravel.desktop

# The installed package is this build: same version and the same files, byte for byte.
installed_status() { dpkg-query -W -f='${db:Status-Abbrev}${Version}' zoravel 2>/dev/null; }
this_build_installed() {
    [ "$(installed_status)" = "ii $VERSION" ] &&
        cmp -s <(dpkg-deb -I "$DEB" md5sums | sort) <(sort "$(dpkg-query --control-path zoravel md5sums)")
}

AS_ROOT=()
INSTALLED_HERE=0
WAS_INSTALLED=0
if this_build_installed; then
    echo "this build of zoravel $VERSION is installed already: using it"
else
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
            AS_ROOT=(sudo -n)
        else
            echo "SKIP: installing the package needs root or sudo without a password" \
                "(or install it first as root: tools/package --install)"
            exit "$SKIP"
        fi
    fi
    case $(installed_status) in ii*) WAS_INSTALLED=1 ;; esac
    echo "installing $DEB"
    APT_LOG=$(mktemp "${TMPDIR:-/tmp}/zoravel-apt.XXXXXX")
    timeout 300 "${AS_ROOT[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --reinstall \
        --no-install-recommends -o DPkg::Lock::Timeout=120 "$DEB" >"$APT_LOG" 2>&1 ||
        { cat "$APT_LOG"; rm -f "$APT_LOG"; echo "FAIL: apt-get could not install $DEB" >&2; exit 1; }
    rm -f "$APT_LOG"
    INSTALLED_HERE=1
fi

remove_package() {
    [ "$INSTALLED_HERE" = 1 ] || return 0
    if [ "$WAS_INSTALLED" = 1 ]; then
        echo "zoravel was installed before the test: this build stays installed in its place"
        return 0
    fi
    timeout 300 "${AS_ROOT[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -q \
        -o DPkg::Lock::Timeout=120 zoravel >/dev/null 2>&1 ||
        { echo "FAIL: apt-get could not remove zoravel" >&2; exit 1; }
    echo "removed zoravel again"
}
trap remove_package EXIT

# Exec, split into words as the desktop entry rules have it for a value without quoting; the
# field codes (%f, %u, ...) stand for files and addresses a launcher passes, here none.
[ -f "$DESKTOP" ] || { echo "FAIL: $DESKTOP is not installed" >&2; exit 1; }
EXEC_LINE=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$DESKTOP" | head -n 1)
case $EXEC_LINE in *[\"\'\\\`\$]*) echo "FAIL: quoting in Exec=$EXEC_LINE is not handled here" >&2; exit 1 ;; esac
EXEC=()
set -f
for word in $EXEC_LINE; do
    case $word in
    %[fFuUdDnNickvm]) ;;
    *%*) echo "FAIL: the % in Exec=$EXEC_LINE is not handled here" >&2; exit 1 ;;
    *) EXEC+=("$word") ;;
    esac
done
set +f
[ "${#EXEC[@]}" -gt 0 ] || { echo "FAIL: no command in Exec=$EXEC_LINE" >&2; exit 1; }

source "$(dirname "$0")/../e2e/lib.sh" "${EXEC[0]}"
trap 'cleanup; remove_package' EXIT
# A player's fresh home with no XDG_CONFIG_HOME: the settings file's default place.
export HOME="$WORK/home"
mkdir -p "$HOME"
unset XDG_CONFIG_HOME
SETTINGS="$HOME/.config/Zoravel.Ini"
start_game() {
    GAME_START_MS=$(now_ms)
    "${EXEC[@]}" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    GAME_STATUS=
}

check "the menu entry starts /usr/games/zoravel" [ "$EXEC_LINE" = /usr/games/zoravel ]
owned_by_package() { [ "$(dpkg-query -S "$1" 2>/dev/null)" = "zoravel: $1" ]; }
check "/usr/games/zoravel belongs to the package" owned_by_package /usr/games/zoravel
check "the installed files are the package's" dpkg --verify zoravel
check "man finds zoravel(6)" [ "$(man -w 6 zoravel 2>/dev/null)" = /usr/share/man/man6/zoravel.6.gz ]

start_x
prepare_pictures
start_game
wait_for_game_window
check "the window is titled Zoravel" [ "$(window_name "$GAME_WIN")" = Zoravel ]
sleep 0.2
click_at $((GX + 70)) $((GY + 200)) # Start New
sleep 0.2
reveal_answer || die "the reveal key never showed the answer"
log "answer: ${ANSWER[*]}"

play_row() { # play_row A B C D: the four animals by real double clicks
    local a
    for a; do
        enter_animal "$a"
        sleep 0.15
    done
}

# Row 1, the answer backwards: every animal right, none in its place.
ROW1=("${ANSWER[3]}" "${ANSWER[2]}" "${ANSWER[1]}" "${ANSWER[0]}")
play_row "${ROW1[@]}"
sleep 0.2
shot "$WORK/row1.png"
row1_scored() {
    local k
    for k in 1 2 3 4; do
        [ "$(board_entry "$1" 1 "$k")" = "${ROW1[k - 1]}" ] && [ "$(board_mark "$1" 1 "$k")" = cross ] || return 1
    done
}
check "row 1 shows ${ROW1[*]} and four question marks" row1_scored "$WORK/row1.png"

# Row 2, the answer: won, a record against no settings file; both messages dismissed.
play_row "${ANSWER[@]}"
wait_message 5 || die "no win message"
key Return
wait_for 3 window_gone "$MSG" || die "the win message stayed"
FIRST=$MSG
wait_message 5 || die "no record message"
check "the record message follows" [ "$MSG" != "$FIRST" ]
key Return
check "messages dismissed" wait_for 3 only_game_window
ELAPSED=$((($(now_ms) - GAME_START_MS) / 1000))

# The game is over, so the exit image leaves without a question.
click_at $((GX + 33)) $((GY + 288))
wait_game_exit 5 || die "the exit image did not end the game"
check "exit status 0" [ "$GAME_STATUS" = 0 ]
check "the settings file is at ~/.config/Zoravel.Ini" [ -f "$SETTINGS" ]
check "its section is [Time]" grep -qx '\[Time\]' "$SETTINGS"
BEST=$(sed -n 's/^Best=\([0-9]*\)$/\1/p' "$SETTINGS")
log "saved best time: ${BEST:-none}"
best_is_this_game() { [ -n "$BEST" ] && [ "$BEST" -le "$ELAPSED" ]; }
check "Best holds the won game's time (at most the $ELAPSED s since start)" best_is_this_game
finish
