#!/usr/bin/env bash
# Times the real program's interface-thread turns at a sign-in and at a start on the cached
# account, against a local server that holds 1,000 characters, 300 NPCs and 100 campaigns:
#   bench/real_start_turns.sh OUTDIR ROUNDS PROGRAM [PROGRAM ...]
# Each round signs in with every program in turn (typing into the sign-in page as a user would)
# and starts it again on the account it cached, writing OUTDIR/p<N>_signin_<round>.txt and
# OUTDIR/p<N>_cached_<round>.txt: the logs of the turn logger (TURNLOG_LIB, a libturnlog.so
# built by the shared turnlog tool), read with its summary.py --after DashboardScreen. Give two
# programs (one copied from a build before a change) to compare them interleaved. At the end it
# prints each program's longest turn from the sign-in to the dashboard (signin_turns.py).
# Needs root for a network namespace of its own (the server takes the program's fixed local
# port there, whatever else runs on this machine), Xvfb and xdotool; SHOT=1 also saves a
# picture of each window (xwd and ImageMagick); PERF=1 records a perf profile of each run from
# the program's start (.perf beside the log, on the clock of the log's t0). BUILD names the
# build folder (build-test).
set -u
if [ -z "${REAL_START_INNER:-}" ]; then
  REAL_START_INNER=1 exec unshare -n "$0" "$@"
fi
. "$(dirname "$0")/real_program_env.sh"
OUT=$1; ROUNDS=$2; shift 2
PROGS=("$@")
mkdir -p "$OUT"
real_env_begin

run_one() { # prog home log mode
  local prog=$1 home=$2 log=$3 mode=$4
  if [ -n "${PERF:-}" ]; then
    exec_in_home $home perf record -q -k CLOCK_MONOTONIC -e cpu-clock -F 10000 --call-graph ${PERF_CALLS:-fp} \
      -o $log.perf -- env TURNLOG_OUT=$log LD_PRELOAD=$TURNLOG_LIB $prog >$log.stdout 2>&1 &
  else
    exec_in_home $home env TURNLOG_OUT=$log LD_PRELOAD=$TURNLOG_LIB $prog >$log.stdout 2>&1 &
  fi
  local pid=$!
  [ $mode = signin ] && sign_in $log
  wait_for $log "show .*DashboardScreen" 60 || echo "no dashboard ($log)"
  sleep ${HOLD:-9}
  [ -n "${SHOT:-}" ] && shot $log.png
  # Under perf the program is perf's child: it is the one ended, and perf writes its profile.
  local target=$pid
  [ -n "${PERF:-}" ] && target=$(pgrep -P $pid | head -1)
  kill -TERM $target; wait $pid 2>/dev/null
}

for r in $(seq $ROUNDS); do
  for p in $(seq 0 $((${#PROGS[@]} - 1))); do
    prog=${PROGS[$p]}
    home=$work/home_${r}_$p
    new_home $home
    run_one $prog $home $OUT/p${p}_signin_$r.txt signin
    run_one $prog $home $OUT/p${p}_cached_$r.txt cached
    echo "round $r prog $p: $(uptime)" >> $OUT/load.txt
  done
done
real_env_end
python3 "$(dirname "$0")/signin_turns.py" "$OUT"
