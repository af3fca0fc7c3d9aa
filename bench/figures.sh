# Sourced by bench/run.sh and bench/windows/run.sh: the programs' turns and the figures taken
# from what they printed. The script defines `run NAME ARGS...` (one start through the probe,
# printing the file its figures went to), CMD (a name's probe arguments), FILES (a name's
# files so far) and REPS.

# A display of our own, on the first free number from 90 up; XVFB_PID is its server.
start_display() {
  N=90
  while [ -e "/tmp/.X$N-lock" ] || [ -e "/tmp/.X11-unix/X$N" ]; do N=$((N + 1)); done
  Xvfb ":$N" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$N"
  for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
}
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
