# Sourced by the real-program benches (real_start_turns.sh, real_page_turns.sh): a network
# namespace of their own, Xvfb, a local server holding the reference account of a start
# (1,000 characters, 300 NPCs, 100 campaigns) and the helpers that drive the program's window.
# Sets B (the build folder), TURNLOG_LIB, work (a scratch folder), spid, xpid and pw (the
# account's password); the caller ends with real_env_end.
root="$(cd "$(dirname "$0")/.." && pwd)"
B="${BUILD:-$root/build-test}"
case "$B" in /*) ;; *) B="$root/$B" ;; esac
TURNLOG_LIB="${TURNLOG_LIB:-$B/libturnlog.so}"

real_env_begin() {
  # Without the logger the program still starts, but no turn is logged and every wait for a
  # page times out: say so at once.
  [ -f "$TURNLOG_LIB" ] || { echo "no turn logger at $TURNLOG_LIB: build it with ../shared/tools/turnlog/build.sh $(basename "$B")"; exit 1; }
  work=$(mktemp -d)
  ip link set lo up
  disp=:$((RANDOM % 400 + 100))
  Xvfb $disp -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  export DISPLAY=$disp QT_QPA_PLATFORM=xcb
  export XDG_RUNTIME_DIR=$work/runtime; mkdir -p -m 700 $XDG_RUNTIME_DIR
  mkdir -p $work/server
  pw=$($B/server/rurevuru-server add-account bench@localhost bench --data $work/server | sed -n 's/.*shown only now: \(\S*\).*/\1/p')
  start_server
  # SHARES=N: the account also shares N of its sheets (the shared page's list).
  $B/bench/bench_server_account http://127.0.0.1:47815/rurevuru bench "$pw" ${SHARES:-} || { echo seed failed; kill $spid $xpid; exit 1; }
  echo "password $pw"
}

start_server() {
  $B/server/rurevuru-server --listen 127.0.0.1:47815 --data $work/server >>$work/server.log 2>&1 &
  spid=$!
  for _ in $(seq 100); do curl -s http://127.0.0.1:47815/rurevuru/api/desktop/ping | grep -q ok && break; sleep 0.1; done
}

real_env_end() {
  kill $spid; kill $xpid
  rm -rf $work
}

in_home() { local h=$1; shift; HOME=$h XDG_DATA_HOME=$h/.local/share XDG_CONFIG_HOME=$h/.config XDG_CACHE_HOME=$h/.cache "$@"; }
# The same, as the program itself: started with "&", $! is the program's own id (a function run
# in the background is a shell of its own, and ending that shell would leave the program running).
exec_in_home() { local h=$1; shift; HOME=$h XDG_DATA_HOME=$h/.local/share XDG_CONFIG_HOME=$h/.config XDG_CACHE_HOME=$h/.cache exec "$@"; }

# A fresh home whose store has the local server chosen, as on the sign-in page.
new_home() {
  mkdir -p $1/.local/share $1/.config $1/.cache
  in_home $1 $B/bench/bench_server_account --choose-local
}

# Waits for a line matching $2 in file $1 (up to $3 s)
wait_for() { for _ in $(seq $(( $3 * 10 ))); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done; return 1; }

program_window() { timeout 10 xdotool search --sync --onlyvisible --name '^Rurevuru$' 2>/dev/null | head -1; }

shot() {
  local w=$(program_window)
  eval $(xdotool getwindowgeometry --shell $w)
  xwd -root -silent | convert xwd:- -crop ${WIDTH}x${HEIGHT}+${X}+${Y} $1 2>/dev/null
}

# Types the account into the sign-in page of the program whose turn log is $1 and waits for
# the dashboard.
sign_in() {
  local log=$1
  wait_for $log "show .*LoginScreen" 30 || echo "no login screen"
  sleep 2
  local win=$(program_window)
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
}
