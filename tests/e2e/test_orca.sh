#!/usr/bin/env bash
# A blind player wins a game with Orca: the real screen reader, its default settings, speech
# written to a file (orca.sh). The player presses keys (xdotool) and knows only what Orca said:
# it starts a game, enters rows with 1 to 6, reads each row's score from the speech and chooses
# the next row from the scores alone (the first arrangement that agrees with every score so far),
# until the win is spoken. It also hears a repeated entry refused, the answer the reveal key
# shows (checked against the winning row afterwards, never used to play), the time on request,
# the clock's place that Tab reaches (quiet while it ticks), Pause's two states, and the About
# window read whole.
source "$(dirname "$0")/orca.sh" "$@"

ANIMALS=("" "Penguin" "Red bird" "Butterfly" "Snail" "Striped fish" "Rabbit")
ANIMAL_ERE='(Penguin|Red bird|Butterfly|Snail|Striped fish|Rabbit)'
# Between words, punctuation, which Orca's default punctuation level may say by name ("New game
# colon: eight rows", "quennick at zoravel dot example").
P='[ :,.@-]*( (colon|dash|at|dot))?[ :,.@-]*'
ANSWER_ERE="[Aa]nswer(${P}is)?${P}(${ANIMAL_ERE}, ){3}${ANIMAL_ERE}"
TIME_KEY=t   # says the time and the best time
ABOUT_KEY=a  # opens the About window

# The first of the 360 arrangements (four different animals, as digits) that gives every row
# played so far the score it got; HISTORY holds "guess ticks marks" lines.
HISTORY=
next_guess() {
    printf '%s' "$HISTORY" | awk '
        { g[NR] = $1; t[NR] = $2; q[NR] = $3 }
        function agrees(c,   i, k, tk, common) {
            for (i = 1; i <= NR; i++) {
                tk = 0; common = 0
                for (k = 1; k <= 4; k++) {
                    if (substr(g[i], k, 1) == substr(c, k, 1)) tk++
                    if (index(c, substr(g[i], k, 1))) common++
                }
                if (tk != t[i] || common - tk != q[i]) return 0
            }
            return 1
        }
        END {
            for (a = 1; a <= 6; a++) for (b = 1; b <= 6; b++) for (c = 1; c <= 6; c++) for (d = 1; d <= 6; d++) {
                if (a == b || a == c || a == d || b == c || b == d || c == d) continue
                s = a "" b "" c "" d
                if (agrees(s)) { print s; exit }
            }
        }'
}

# A count as spoken: a number, "no" or a number word.
count_of() {
    case "$1" in
    no | zero) echo 0 ;; one) echo 1 ;; two) echo 2 ;; three) echo 3 ;; four) echo 4 ;;
    *[!0-9]* | "") echo x ;; *) echo "$1" ;;
    esac
}
# score_of UTTERANCE: "TICKS MARKS" from "Row 2: 1 tick, 2 question marks" (a count not named
# is none; "No marks" is none of either).
score_of() {
    local t q
    t=$(grep -oE '[A-Za-z0-9]+ ticks?' <<<"$1" | head -1 | cut -d' ' -f1)
    q=$(grep -oE '[A-Za-z0-9]+ question marks?' <<<"$1" | head -1 | cut -d' ' -f1)
    echo "$(count_of "${t:-0}") $(count_of "${q:-0}")"
}
# The animals an utterance names, in its order, as digits.
animals_in() {
    grep -oE "$ANIMAL_ERE" <<<"$1" | while read -r name; do
        local k
        for k in 1 2 3 4 5 6; do [ "${ANIMALS[$k]}" = "$name" ] && echo -n "$k"; done
    done
}

start_orca
start_game_for_orca
wait_quiet 1

# A new game is announced.
m=$(said_mark)
key s
GAME_T0=$(now_ms)
if ! wait_said 4 "New game${P}eight rows, 999 seconds" "$m"; then
    # Under openbox a key sent while the focus still moves from the splash to the game window
    # can be lost before any client sees it: then not even Orca's echo was heard. Once more.
    said_since "$m" | grep -qi '^s\.\?$' && die "S was heard but no new game announced"
    m=$(said_mark)
    key s
    wait_said 10 "New game${P}eight rows, 999 seconds" "$m" || die "no new game announced after S"
fi
ok "heard: $SAID"

# The reveal key's answer: heard, kept to check the win against, not used to play.
m=$(said_mark)
key ctrl+alt+z
if wait_said 5 "$ANSWER_ERE" "$m"; then
    REVEALED=$(animals_in "$(grep -oE "$ANSWER_ERE" <<<"$SAID")")
    ok "the reveal key's answer heard: $SAID"
else
    fail "the reveal key's answer is not spoken"
    REVEALED=
fi

# Pause and resume, each state spoken.
m=$(said_mark)
key p
wait_said 5 '[Pp]aused' "$m" && ok "heard: $SAID" || fail "Pause does not say paused"
m=$(said_mark)
key p
wait_said 5 '[Rr]unning' "$m" && ok "heard: $SAID" || fail "resuming does not say running"

# Tab from Start New: Pause, then the clock's place, read whole; it stays quiet while the clock
# ticks there; Tab goes on to Start New.
m=$(said_mark)
key Tab
wait_said 5 'Pause' "$m" || fail "Tab from Start New does not reach Pause"
m=$(said_mark)
key Tab
if wait_said 5 "Time${P}[0-9]+${P}Best time${P}[0-9]+" "$m"; then
    t=$(grep -oE "Time${P}[0-9]+" <<<"$SAID" | head -1 | grep -oE '[0-9]+$')
    limit=$((($(now_ms) - GAME_T0) / 1000 + 1))
    check "the clock's place read on Tab ($SAID), at most $limit s" [ "$((10#$t))" -le "$limit" ]
    said_since "$m" | grep -q 'Clock' || fail "the clock's place is not named"
    wait_quiet 1
    m=$(said_mark)
    sleep 2.5
    ticks=$(said_since "$m" | grep -E '[0-9]')
    check "no tick spoken in 2.5 s on the clock's place${ticks:+ (heard: $ticks)}" [ -z "$ticks" ]
    # Back to Pause and again: the place reads the clock as it stands now, ticks later.
    key shift+Tab
    wait_said 5 'Pause' "$m" || fail "Shift+Tab from the clock's place does not reach Pause"
    m=$(said_mark)
    key Tab
    if wait_said 5 "Time${P}[0-9]+${P}Best time" "$m"; then
        t2=$(grep -oE "Time${P}[0-9]+" <<<"$SAID" | head -1 | grep -oE '[0-9]+$')
        check "the clock's place read again, later ($t -> $t2)" [ "$((10#$t2))" -gt "$((10#$t))" ]
    else
        fail "the clock's place is not read again"
    fi
else
    fail "Tab from Pause does not read the time and the best time"
fi
m=$(said_mark)
key Tab
wait_said 5 'Start New' "$m" || fail "Tab from the clock's place does not reach Start New"

WON=
row=0
while [ "$row" -lt 8 ] && [ -z "$WON" ]; do
    row=$((row + 1))
    guess=$(next_guess)
    [ -n "$guess" ] || die "no arrangement agrees with the scores heard: $HISTORY"
    rowmark=$(said_mark)
    for i in 1 2 3 4; do
        k=${guess:$((i - 1)):1}
        if [ "$row" = 2 ] && [ "$i" = 2 ]; then # once, the first entry again: refused, and said so
            m=$(said_mark)
            key "${guess:0:1}"
            wait_said 5 "${ANIMALS[${guess:0:1}]} already in this row" "$m" &&
                ok "heard: $SAID" || fail "a repeated entry is not refused aloud"
        fi
        m=$(said_mark)
        key "$k"
        wait_said 5 "${ANIMALS[$k]}, [0-9]" "$m" || die "row $row: entry ${ANIMALS[$k]} ($k) not spoken"
    done
    wait_said 5 "Row $row${P}.*(tick|question mark|No marks)" "$rowmark" ||
        die "row $row: the score is not spoken"
    score=$(score_of "$SAID")
    case "$score" in *x*) die "row $row: a score that cannot be read: $SAID" ;; esac
    log "row $row: $guess -> $score ($SAID)"
    HISTORY+="$guess $score"$'\n'
    [ "${score%% *}" = 4 ] && WON=$guess

    # After the second row the player asks for the time.
    if [ "$row" = 2 ] && [ -z "$WON" ]; then
        m=$(said_mark)
        key "$TIME_KEY"
        if wait_said 5 'Time[^0-9]*[0-9]+' "$m"; then
            t=$(grep -oE 'Time[^0-9]*[0-9]+' <<<"$SAID" | head -1 | grep -oE '[0-9]+$')
            limit=$((($(now_ms) - GAME_T0) / 1000 + 1))
            if [ "$((10#$t))" -le "$limit" ]; then ok "the time on request: $SAID"; else fail "the time said, $t s, is past $limit s"; fi
            # The rest of the utterance may reach speech a moment after its first piece.
            grep -qE 'Best time[^0-9]*[0-9]+' <<<"$SAID" || wait_said 2 'Best time[^0-9]*[0-9]+' "$m" ||
                fail "the best time is not said with the time"
        else
            fail "the time is not spoken on request ($TIME_KEY)"
        fi
    fi
done
[ -n "$WON" ] || die "no win within eight rows: $HISTORY"

wait_said 10 'Congraulation! You Win The Game In [0-9]+ Sec' "$rowmark" || die "the win is not spoken"
ok "heard: $SAID"
[ -z "$REVEALED" ] || check "the revealed answer was the winning row ($REVEALED)" [ "$REVEALED" = "$WON" ]
m=$(said_mark)
key Return
if wait_said 5 'Another Congraulation! You have broken the best time record' "$m"; then
    ok "heard: $SAID"
    key Return
fi
wait_for 3 only_game_window || die "a message stays open"

# The answer is on the strip now: Orca says it.
if wait_said 5 "$ANSWER_ERE" "$rowmark"; then
    check "the answer spoken after the win ($SAID)" [ "$(animals_in "$(grep -oE "$ANSWER_ERE" <<<"$SAID")")" = "$WON" ]
else
    fail "the answer is not spoken after the win"
fi

# About, read whole, values included.
wait_quiet 1
m=$(said_mark)
key "$ABOUT_KEY"
wait_said 5 'About Zoravel' "$m" || die "About ($ABOUT_KEY) is not spoken"
wait_quiet 1
about=$(said_since "$m")
for want in 'Quennick Zoravel' "Physical Memory Available to Windows$P[0-9]" "Memory in Use$P[0-9]" \
    'Zoravel is freeware' "Author${P}Quennick" "quennick${P}zoravel${P}example"; do
    grep -qE -- "$want" <<<"$about" && ok "About reads '$want'" || fail "About does not read '$want'"
done
key Return
wait_for 3 only_game_window || fail "About does not close on Return"

key ctrl+q
wait_game_exit 10 || die "the game did not leave after Ctrl+Q"
check "exit status 0" [ "$GAME_STATUS" = 0 ]
finish
