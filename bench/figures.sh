# Sourced by bench/run.sh and bench/windows/run.sh: the programs' turns and the figures taken
# from what they printed. The script defines `run NAME ARGS...` (one start through the probe,
# printing the file its figures went to), CMD (a name's probe arguments), FILES (a name's
# files so far) and REPS.

# One start of each, not counted: file caches warm for everyone alike.
warm_up() {
  local p
  for p in "$@"; do
    # shellcheck disable=SC2086
    run warmup ${CMD[$p]} >/dev/null
  done
}
# take_turns WHAT NAME...: REPS repetitions, the programs taking turns within each, so that a
# noisy moment hits all of them.
take_turns() {
  local what=$1 rep p
  shift
  for rep in $(seq "$REPS"); do
    echo "$what, repetition $rep of $REPS" >&2
    for p in "$@"; do
      # shellcheck disable=SC2086
      FILES[$p]+=" $(run "$p" ${CMD[$p]})"
    done
  done
}
# median NAME KEY: the median of KEY's values over NAME's files, or - where there are none.
median() {
  # shellcheck disable=SC2086
  cat ${FILES[$1]} | awk -F= -v k="$2" '$1 == k && $2 != "" {print $2}' | sort -g |
    awk '{v[NR] = $1} END {if (!NR) {print "-"; exit} if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f\n", a / b}'; }
verdict() { awk -v r="$1" -v lim="$2" 'BEGIN {if (r == "-") print "n/a"; else print (r <= lim ? "met" : "MISSED")}'; }
