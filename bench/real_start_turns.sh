#!/usr/bin/env bash
# Times the real program's interface-thread turns at a sign-in and at a start on the cached
# account, against a local server that holds 1,000 characters, 300 NPCs and 100 campaigns:
#   bench/real_start_turns.sh OUTDIR ROUNDS PROGRAM [PROGRAM ...]
# Each round signs in with every program in turn (typing into the sign-in page as a user would)
# and starts it again on the account it cached, writing OUTDIR/p<N>_signin_<round>.txt and
# OUTDIR/p<N>_cached_<round>.txt: the logs of the turn logger (TURNLOG_LIB, a libturnlog.so
# built by the shared turnlog tool), read with its summary.py --after DashboardScreen. Give two
# programs (one copied from a build before a change) to compare them interleaved.
# Needs root for a network namespace of its own (the server takes the program's fixed local
# port there, whatever else runs on this machine), Xvfb and xdotool; SHOT=1 also saves a
# picture of each window (xwd and ImageMagick). BUILD names the build folder (build-test).
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
B="${BUILD:-$root/build-test}"
case "$B" in /*) ;; *) B="$root/$B" ;; esac
TURNLOG_LIB="${TURNLOG_LIB:-$B/libturnlog.so}"
if [ -z "${REAL_START_INNER:-}" ]; then
  REAL_START_INNER=1 exec unshare -n "$0" "$@"
fi
OUT=$1; ROUNDS=$2; shift 2
PROGS=("$@")
mkdir -p "$OUT"
work=$(mktemp -d)
ip link set lo up
disp=:$((RANDOM % 400 + 100))
Xvfb $disp -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
export DISPLAY=$disp QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime; mkdir -p -m 700 $XDG_RUNTIME_DIR
mkdir -p $work/server
pw=$($B/server/rurevuru-server add-account bench@localhost bench --data $work/server | sed -n 's/.*shown only now: \(\S*\).*/\1/p')
$B/server/rurevuru-server --listen 127.0.0.1:47815 --data $work/server >$work/server.log 2>&1 &
spid=$!
for _ in $(seq 100); do curl -s http://127.0.0.1:47815/rurevuru/api/desktop/ping | grep -q ok && break; sleep 0.1; done
$B/bench/bench_server_account http://127.0.0.1:47815/rurevuru bench "$pw" || { echo seed failed; kill $spid $xpid; exit 1; }
echo "password $pw"

in_home() { local h=$1; shift; HOME=$h XDG_DATA_HOME=$h/.local/share XDG_CONFIG_HOME=$h/.config XDG_CACHE_HOME=$h/.cache "$@"; }

# Waits for a line matching $2 in file $1 (up to $3 s)
wait_for() { for _ in $(seq $(( $3 * 10 ))); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done; return 1; }

shot() {
  local w=$(xdotool search --onlyvisible --name '^Rurevuru$' | head -1)
  eval $(xdotool getwindowgeometry --shell $w)
  xwd -root -silent | convert xwd:- -crop ${WIDTH}x${HEIGHT}+${X}+${Y} $1 2>/dev/null
}

run_one() { # prog home log mode
  local prog=$1 home=$2 log=$3 mode=$4
  in_home $home env TURNLOG_OUT=$log LD_PRELOAD=$TURNLOG_LIB $prog >$log.stdout 2>&1 &
  local pid=$!
  if [ $mode = signin ]; then
    wait_for $log "show .*LoginScreen" 30 || echo "no login screen"
    sleep 2
    local win=$(timeout 10 xdotool search --sync --onlyvisible --name '^Rurevuru$' 2>/dev/null | head -1)
    for attempt in 1 2 3 4; do
      xdotool windowfocus --sync $win 2>/dev/null
      local dy=0; [ $attempt -gt 1 ] && dy=29
      xdotool mousemove --window $win 480 $((424 + dy)); sleep 0.3; xdotool click 1; sleep 0.3
      xdotool key ctrl+a; xdotool type --delay 20 "bench"
      xdotool mousemove --window $win 480 $((526 + dy)); sleep 0.3; xdotool click 1; sleep 0.3
      xdotool key ctrl+a; xdotool type --delay 20 "$pw"
      [ -n "${SHOT:-}" ] && shot $log.login$attempt.png
      xdotool key Return
      wait_for $log "show .*DashboardScreen" 10 && break
      echo "sign-in attempt $attempt failed ($log)"
      xdotool mousemove --window $win 10 10
    done
  fi
  wait_for $log "show .*DashboardScreen" 60 || echo "no dashboard ($log)"
  sleep ${HOLD:-9}
  [ -n "${SHOT:-}" ] && shot $log.png
  kill -TERM $pid; wait $pid 2>/dev/null
}

for r in $(seq $ROUNDS); do
  for p in $(seq 0 $((${#PROGS[@]} - 1))); do
    prog=${PROGS[$p]}
    home=$work/home_${r}_$p
    mkdir -p $home/.local/share $home/.config $home/.cache
    in_home $home $B/bench/bench_server_account --choose-local
    run_one $prog $home $OUT/p${p}_signin_$r.txt signin
    run_one $prog $home $OUT/p${p}_cached_$r.txt cached
    echo "round $r prog $p: $(uptime)" >> $OUT/load.txt
  done
done
kill $spid; kill $xpid
rm -rf $work
