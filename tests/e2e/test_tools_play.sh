#!/usr/bin/env bash
# tools/play in a copy of the tree, with apt-get, sudo, dpkg-query, cmake and id replaced by
# stand-ins that write down how they were called. Without a display it says so in one line and
# exits 1 within a second, having called none of them and made nothing. With one it installs
# the playing packages alone (Qt's Wayland plugin on Wayland; apt-get stays non-interactive
# under sudo, which clears the environment), builds only the game in build-play/ without the
# tests, and starts what it built.
source "$(dirname "$0")/lib.sh" "$1"

TREE="$WORK/tree"
FAKE="$WORK/fake"
CALLS="$WORK/calls"
mkdir -p "$TREE" "$FAKE"
tar -C "$REPO" --exclude=./.git --exclude='./build' --exclude='./build-*' --exclude=./dist -cf - . |
    tar -C "$TREE" -xf -

stand_in() { # stand_in NAME BODY: a command NAME that records its call, then runs BODY
    printf '#!/usr/bin/env bash\necho "%s $*" >> "%s"\n%s\n' "$1" "$CALLS" "$2" >"$FAKE/$1"
    chmod +x "$FAKE/$1"
}
stand_in dpkg-query 'exit 1' # nothing is installed
stand_in dpkg 'exit 0'
stand_in apt 'exit 0'
stand_in apt-get "echo \"  DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-}\" >> \"$CALLS\""
stand_in sudo 'exec env -i PATH="$PATH" "$@"'
# cmake makes the directories it is given; its build leaves a game that records being started.
stand_in cmake "$(cat <<EOF
while ((\$#)); do
  case \$1 in
  -B) mkdir -p "\$2" ;;
  --build) mkdir -p "\$2"; printf '#!/bin/sh\necho "zoravel started" >> "$CALLS"\n' >"\$2/zoravel"; chmod +x "\$2/zoravel" ;;
  esac
  shift
done
EOF
)"
# id -u answers FAKE_UID, so that both root's and an ordinary user's way are taken.
printf '#!/usr/bin/env bash\nif [ "$*" = -u ]; then echo "$FAKE_UID"; else exec /usr/bin/id "$@"; fi\n' >"$FAKE/id"
chmod +x "$FAKE/id"

tree_listing() { (cd "$TREE" && find . | sort); }

# run_play ENV...: tools/play from the copy, with the stand-ins first on PATH; sets STATUS and
# ELAPSED_MS, its output in $WORK/out and $WORK/err.
run_play() {
    rm -f "$CALLS"
    touch "$CALLS"
    local start
    start=$(now_ms)
    timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY PATH="$FAKE:$PATH" "$@" "$TREE/tools/play" \
        >"$WORK/out" 2>"$WORK/err" </dev/null
    STATUS=$?
    ELAPSED_MS=$(($(now_ms) - start))
}

before=$(tree_listing)
# Without a display: the variables unset, or set but empty.
for case in "FAKE_UID=0" "FAKE_UID=1000 DISPLAY= WAYLAND_DISPLAY="; do
    # shellcheck disable=SC2086
    run_play $case
    what="no display ($case)"
    check "$what: exit status 1" [ "$STATUS" = 1 ]
    check "$what: within a second (${ELAPSED_MS} ms)" [ "$ELAPSED_MS" -lt 1000 ]
    check "$what: one line on stderr" [ "$(wc -l <"$WORK/err")" = 1 ]
    check "$what: the line names the display" grep -q DISPLAY "$WORK/err"
    check "$what: nothing on stdout" [ ! -s "$WORK/out" ]
    check "$what: nothing installed, configured or built" [ ! -s "$CALLS" ]
    check "$what: nothing made in the tree" [ "$(tree_listing)" = "$before" ]
done
cat "$WORK/err"

# With a display: what playing needs, never what only the tests, benchmarks or packaging need.
PLAY_NEEDS=(cmake g++ make qt6-base-dev libxcb1-dev libfontconfig-dev fonts-liberation2)
NOT_FOR_PLAY=(xvfb xauth xdotool imagemagick x11-utils x11-xserver-utils libx11-dev clang libclang-rt-14-dev
    libbenchmark-dev debhelper lintian appstream dbus at-spi2-core python3-pyatspi)
for case in "FAKE_UID=1000 DISPLAY=:5" "FAKE_UID=0 WAYLAND_DISPLAY=wayland-5"; do
    # shellcheck disable=SC2086
    run_play $case
    what="display ($case)"
    check "$what: exit status 0 (the stand-in game's)" [ "$STATUS" = 0 ]
    install=$(grep '^apt-get install ' "$CALLS")
    check "$what: one apt-get install" [ "$(grep -c '^apt-get install ' "$CALLS")" = 1 ]
    missing=$(for p in "${PLAY_NEEDS[@]}"; do grep -qwF -- "$p" <<<"$install" || echo "$p"; done)
    check "$what: installs what playing needs (missing: ${missing:-none})" [ -z "$missing" ]
    extra=$(for p in "${NOT_FOR_PLAY[@]}"; do grep -qwF -- "$p" <<<"$install" && echo "$p"; done)
    check "$what: installs nothing else (extra: ${extra:-none})" [ -z "$extra" ]
    if [[ $case == *WAYLAND_DISPLAY=wayland* ]]; then
        check "$what: installs qt6-wayland" grep -qw qt6-wayland <<<"$install"
    else
        check "$what: no qt6-wayland on X" bash -c '! grep -qw qt6-wayland <<<"$1"' _ "$install"
    fi
    if [[ $case == *FAKE_UID=0* ]]; then
        check "$what: root installs without sudo" bash -c '! grep -q "^sudo " "$1"' _ "$CALLS"
    else
        check "$what: an ordinary user installs through sudo" grep -q '^sudo .*apt-get install ' "$CALLS"
    fi
    check "$what: apt-get install non-interactive" \
        [ "$(grep -A1 '^apt-get install ' "$CALLS" | tail -n 1)" = "  DEBIAN_FRONTEND=noninteractive" ]
    configure=$(grep '^cmake -S ' "$CALLS")
    check "$what: configures build-play/ from the tree" \
        grep -q -- "-S $TREE -B $TREE/build-play " <<<"$configure"
    check "$what: configures without the tests" grep -qw -- -DBUILD_TESTING=OFF <<<"$configure"
    check "$what: builds only the game" \
        [ "$(grep '^cmake --build ' "$CALLS" | sed 's/ -j[0-9]*//')" = "cmake --build $TREE/build-play --target zoravel" ]
    check "$what: starts the game it built, last" [ "$(tail -n 1 "$CALLS")" = "zoravel started" ]
    check "$what: leaves build/ alone" [ ! -e "$TREE/build" ]
    rm -rf "$TREE/build-play"
done

finish
