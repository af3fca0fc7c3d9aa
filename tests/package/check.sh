#!/usr/bin/env bash
# The built package against Debian's and the desktop's own checkers, on the files as the package
# ships them: lintian on the .deb and on the .changes, desktop-file-validate on the menu entry,
# appstreamcli on the metadata (alone and with the tree around it), and man on the manual page.
# None may report an error or a warning; their notes (lintian's info and pedantic tags,
# AppStream's info and pedantic hints, the desktop validator's hints) are printed. Then what ties
# the files together: the menu entry starts the shipped binary and names an icon the theme has
# at every size, and the metadata launches that entry and provides that binary.
#
# Use: check.sh DIST_DIR   (where tools/package put the package)
set -uo pipefail

DIST=${1:?usage: $0 DIST_DIR}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zoravel-package-check.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
FAILURES=0
fail() { echo "FAIL: $*" >&2; FAILURES=$((FAILURES + 1)); }
ok() { echo "ok: $*"; }
check() { local what=$1; shift; if "$@"; then ok "$what"; else fail "$what"; fi; }

one() { # one GLOB...: the single file the glob names
    local f=("$@")
    [ "${#f[@]}" = 1 ] && [ -f "${f[0]}" ] || { echo "FAIL: expected one file, found: ${f[*]}" >&2; exit 1; }
    echo "${f[0]}"
}
DEB=$(one "$DIST"/zoravel_*.deb) || exit 1
CHANGES=$(one "$DIST"/zoravel_*.changes) || exit 1
echo "checking $(basename "$DEB") and $(basename "$CHANGES")"
ROOT="$WORK/root"
dpkg-deb -x "$DEB" "$ROOT"

lint() {
    local out rc
    out=$(lintian --fail-on error,warning --display-info --pedantic "$1" 2>&1)
    rc=$?
    grep -v '^running with root privileges' <<<"$out"
    return "$rc"
}
check "lintian: no error or warning on the .deb" lint "$DEB"
check "lintian: no error or warning on the .changes" lint "$CHANGES"

APPS="$ROOT/usr/share/applications"
DESKTOP=$(one "$APPS"/*.desktop) || exit 1
ID=$(basename "$DESKTOP" .desktop)
desktop_valid() {
    local out rc
    out=$(desktop-file-validate "$DESKTOP" 2>&1)
    rc=$?
    [ -z "$out" ] || echo "$out"
    [ "$rc" = 0 ] && ! grep -qE ': (error|warning): ' <<<"$out"
}
check "desktop-file-validate: no error or warning on $ID.desktop" desktop_valid

METAINFO="$ROOT/usr/share/metainfo/$ID.metainfo.xml"
check "AppStream metadata named after the menu entry" [ -f "$METAINFO" ]
check "appstreamcli validate: no error or warning" appstreamcli validate --no-net --pedantic "$METAINFO"
check "appstreamcli validate-tree: no error or warning" appstreamcli validate-tree --no-net --pedantic "$ROOT"

MAN="$ROOT/usr/share/man/man6/zoravel.6.gz"
man_clean() {
    local err
    err=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$MAN" 2>&1 >"$WORK/man.txt")
    [ -z "$err" ] || { echo "$err"; return 1; }
    [ -s "$WORK/man.txt" ]
}
check "man renders zoravel(6) without warnings" man_clean
for section in NAME SYNOPSIS DESCRIPTION KEYS FILES; do
    check "manual page has $section" grep -qx "$section" "$WORK/man.txt"
done
names_settings() { grep -q 'XDG_CONFIG_HOME/Zoravel.Ini' "$WORK/man.txt" && grep -q '~/.config/Zoravel.Ini' "$WORK/man.txt" &&
    grep -qx ' *\[Time\]' "$WORK/man.txt" && grep -qx ' *Best=[0-9]*' "$WORK/man.txt"; }
check "manual page names the settings file, its section and key" names_settings

key() { sed -n "s/^$1=//p" "$DESKTOP"; }
check "menu entry starts /usr/games/zoravel" [ "$(key Exec)" = /usr/games/zoravel ]
check "/usr/games/zoravel is in the package and executable" [ -x "$ROOT/usr/games/zoravel" ]
check "menu entry's icon is named after it" [ "$(key Icon)" = "$ID" ]
for size in 16 32 48 64 128 256; do
    icon="$ROOT/usr/share/icons/hicolor/${size}x$size/apps/$(key Icon).png"
    check "icon at $size px" [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x$size" ]
done
meta() { # meta ELEMENT-PATTERN: the text of the first element matching it, on one line
    sed -n "s|^ *<$1>\([^<]*\)</.*|\1|p" "$METAINFO" | head -n 1
}
check "metadata launches the menu entry" [ "$(meta 'launchable type="desktop-id"')" = "$ID.desktop" ]
check "metadata provides the binary" [ "$(meta binary)" = zoravel ]
release=$(sed -n 's|^ *<release version="\([^"]*\)".*|\1|p' "$METAINFO" | head -n 1)
check "metadata's release is the package's upstream version" \
    [ "$release" = "$(dpkg-deb -f "$DEB" Version | sed 's/-[^-]*$//')" ]
check "package depends on the font" grep -q 'fonts-liberation2' <<<"$(dpkg-deb -f "$DEB" Depends)"

if [ "$FAILURES" -eq 0 ]; then echo "1 passed, 0 failed"; exit 0; fi
echo "0 passed, 1 failed ($FAILURES checks failed)"
exit 1
