# The real screen reader in a session of its own: a temporary home, a private session bus, Xvfb,
# the AT-SPI bus with toolkit-accessibility on, speech-dispatcher whose only output module writes
# every spoken text to a file instead of a sound device, and Orca with its default settings.
# What the player would hear is read back from that file.
#
# Use, instead of sourcing lib.sh (this file sources it, once inside the session):
#     source "$(dirname "$0")/orca.sh" "$@"     (the path of the zoravel binary first)
#     start_orca                                 (X, buses, speech, Orca; waits until Orca speaks)
#     start_game_for_orca                        (the game, once Orca listens)
#     m=$(said_mark); key s; wait_said 10 'New game' "$m" && echo "$SAID"
#
# said_mark               the position in the transcript now
# said_since MARK         what was said after MARK, one utterance a line
# wait_said SECS ERE MARK waits (bounded) until an utterance after MARK matches the extended
#                         regular expression; SAID is that utterance, SAID_AT the mark after it
# wait_quiet SECS         waits until nothing has been said for SECS seconds (at most 10 s)
# orca_transcript         the whole transcript, with times; also kept in ORCA_TRANSCRIPT
#
# The first use re-runs the test script under `timeout dbus-run-session` with HOME and the XDG
# directories in the test's own directory, set before the bus starts, so that neither dconf nor
# Orca nor speech-dispatcher reads or writes the user's own settings.

if [ -z "${ZORAVEL_ORCA_SESSION:-}" ]; then
    export ZORAVEL_ORCA_SESSION=1
    ZORAVEL_E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/zoravel-e2e.XXXXXX")
    export ZORAVEL_E2E_WORK
    export HOME="$ZORAVEL_E2E_WORK/home"
    export XDG_CONFIG_HOME="$ZORAVEL_E2E_WORK/config" XDG_RUNTIME_DIR="$ZORAVEL_E2E_WORK/runtime"
    export XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache" XDG_STATE_HOME="$HOME/.local/state"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SPEECHD_ADDRESS
    exec timeout -k 5 "${ZORAVEL_ORCA_TIMEOUT:-200}" dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"

SPOKEN="$WORK/spoken.txt" # time<TAB>text, one line for each piece the output module is given
# A copy of the transcript that outlives the test's directory, beside the binary.
ORCA_TRANSCRIPT=${ZORAVEL_ORCA_TRANSCRIPT:-$(cd "$(dirname "$ZORAVEL")" && pwd)/orca-transcript${E2E_WM:+-$E2E_WM}.txt}
A11Y_BUS_PID=
SPEECH_PID=
ORCA_PID=

orca_cleanup() {
    local rc=$?
    if [ "$rc" != 0 ] && [ "${ZORAVEL_ORCA_DEBUG:-0}" = 1 ] && kill -0 "$ORCA_PID" 2>/dev/null; then
        kill -ABRT "$ORCA_PID" # Python's fault handler writes every thread's stack to orca.log
        sleep 1
    fi
    stop_game
    { stop_process "$ORCA_PID"; } 2>/dev/null
    stop_process "$SPEECH_PID"
    stop_process "$A11Y_BUS_PID"
    if [ -f "$SPOKEN" ]; then
        orca_transcript >"$ORCA_TRANSCRIPT" 2>/dev/null
        if [ "$rc" != 0 ]; then
            echo "--- what Orca said ($ORCA_TRANSCRIPT) ---"
            orca_transcript
            echo "---"
        fi
    fi
    cleanup
}
trap orca_cleanup EXIT

# speech-dispatcher's generic module runs this shell command for each piece of text ($DATA comes
# quoted by the module); it splits an utterance at sentence ends, and a continued piece starts
# with a space. No audio output is opened.
write_speech_config() {
    local dir="$XDG_CONFIG_HOME/speech-dispatcher"
    mkdir -p "$dir/modules" "$WORK/speech-log"
    cat >"$dir/speechd.conf" <<EOF
LogLevel 3
LogDir "$WORK/speech-log"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "transcript" "sd_generic" "transcript.conf"
DefaultModule transcript
SymbolsPreproc "char"
SymbolsPreprocFile "gender-neutral.dic"
SymbolsPreprocFile "font-variants.dic"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "emojis.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
EOF
    cat >"$dir/modules/transcript.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\t%s\\\\n' \"\$(date +%T.%3N)\" \\'\$DATA\\' >>'$SPOKEN'"
GenericMaxChunkLength 100000
GenericDelimiters ""
AddVoice "en" "male1" "transcript"
DefaultVoice "transcript"
EOF
}

a11y_bus_up() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; }
speech_up() { [ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ]; }

# X (and the window manager of ZORAVEL_E2E_WM), the AT-SPI bus, toolkit-accessibility,
# speech-dispatcher and Orca; returns once Orca has announced itself.
start_orca() {
    start_x
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/at-spi.log" 2>&1 &
    A11Y_BUS_PID=$!
    wait_for 10 a11y_bus_up || die "the AT-SPI bus did not start: $(cat "$WORK/at-spi.log")"
    gsettings set org.gnome.desktop.interface toolkit-accessibility true ||
        die "gsettings cannot turn toolkit-accessibility on"

    write_speech_config
    : >"$SPOKEN"
    speech-dispatcher --run-single --timeout 0 --config-dir "$XDG_CONFIG_HOME/speech-dispatcher" \
        >"$WORK/speech.log" 2>&1 &
    SPEECH_PID=$!
    wait_for 10 speech_up || die "speech-dispatcher did not start: $(tail -5 "$WORK/speech.log")"

    # Orca counts the user's other Orcas with pgrep: it will not start beside one, and --replace
    # kills them all (a player's own screen reader, another test's). Here it sees only its own
    # session's.
    mkdir -p "$WORK/orca-prefs" "$WORK/bin"
    cat >"$WORK/bin/pgrep" <<EOF
#!/bin/sh
for p in \$(/usr/bin/pgrep "\$@"); do
    grep -qxz 'ZORAVEL_E2E_WORK=$WORK' /proc/\$p/environ 2>/dev/null && echo \$p
done
exit 0
EOF
    chmod +x "$WORK/bin/pgrep"
    local debug=()
    [ "${ZORAVEL_ORCA_DEBUG:-0}" = 1 ] && debug=(--debug-file="$WORK/orca-debug.txt")
    PATH="$WORK/bin:$PATH" PYTHONFAULTHANDLER=1 orca --user-prefs="$WORK/orca-prefs" "${debug[@]}" >"$WORK/orca.log" 2>&1 &
    ORCA_PID=$!
    wait_said 20 'Screen reader on' 0 || die "Orca did not start: $(tail -5 "$WORK/orca.log")"
    log "Orca is on"
}

# The game, with Qt's bridge on as a screen reader's session has it; returns once Orca has
# spoken the game window.
start_game_for_orca() {
    local m
    m=$(said_mark)
    start_game
    wait_for_game_window
    wait_said 10 'Zoravel' "$m" || fail "Orca never spoke the game window"
}

said_mark() { wc -l <"$SPOKEN"; }

# The pieces after line MARK as utterances: continued pieces joined to the one before.
said_since() {
    tail -n +$((${1:-0} + 1)) "$SPOKEN" | cut -f2- | awk '
        /^ / && n { line = line $0; next }
        { if (n) print line; line = $0; n = 1 }
        END { if (n) print line }'
}

# The first utterance after MARK that matches; SAID_AT is the line count when it was found.
said_match() {
    SAID_AT=$(said_mark)
    SAID=$(head -n "$SAID_AT" "$SPOKEN" | tail -n +$((${2:-0} + 1)) | cut -f2- | awk '
        /^ / && n { line = line $0; next }
        { if (n) print line; line = $0; n = 1 }
        END { if (n) print line }' | grep -E -m1 -- "$1")
}

wait_said() { # wait_said SECS ERE [MARK]
    local secs=$1 ere=$2 mark=${3:-0}
    local deadline=$(($(now_ms) + secs * 1000))
    until said_match "$ere" "$mark"; do
        [ "$(now_ms)" -gt "$deadline" ] && { SAID=; return 1; }
        sleep 0.05
    done
}

wait_quiet() { # wait_quiet SECS
    local secs=$1 deadline=$(($(now_ms) + 10000)) n last
    last=$(said_mark)
    local since=$(now_ms)
    while [ "$(now_ms)" -lt "$deadline" ]; do
        sleep 0.1
        n=$(said_mark)
        if [ "$n" != "$last" ]; then last=$n; since=$(now_ms); fi
        [ $(($(now_ms) - since)) -ge $((secs * 1000)) ] && return 0
    done
    return 1
}

orca_transcript() { cat "$SPOKEN"; }
