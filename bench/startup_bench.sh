#!/usr/bin/env bash
# Start-up benchmark: process start to the first painted frame, and peak memory, against a
# bare Qt window of the same size measured in the same run, for two starts:
#   signed out  the sign-in page;
#   signed in   the dashboard, as a cached account whose session is in the owner-only
#               session file and whose server does not answer (an offline start).
#   bench/startup_bench.sh [build-dir] [rounds]
# Each round runs the bare window and the program back to back; the ratios of the rounds
# are printed as min / median / max. The figures are reported, not judged: the script
# exits non-zero only when a program fails to run.
# The store (1,000 characters, 300 NPCs, 100 campaigns, 2,000 catalog entries) is made
# in a temporary home folder; without a display the runs happen on a virtual X server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build-test}"
rounds="${2:-9}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
bin="$build/bench"
for program in startup_store startup_probe bare_window; do
  [ -x "$bin/$program" ] || { echo "missing $bin/$program (build the tests first)" >&2; exit 1; }
done

if [ -z "${DISPLAY:-}" ] && [ -z "${STARTUP_BENCH_INNER:-}" ]; then
  if command -v xvfb-run >/dev/null; then
    STARTUP_BENCH_INNER=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$build" "$rounds"
  fi
  export QT_QPA_PLATFORM=offscreen
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# A home folder of its own for each start, with its store filled.
home_for() {
  local name="$1" mode="$2"
  mkdir -p "$work/$name/.local/share" "$work/$name/.config"
  HOME="$work/$name" XDG_DATA_HOME="$work/$name/.local/share" XDG_CONFIG_HOME="$work/$name/.config" \
    "$bin/startup_store" $mode >/dev/null
}

# Runs one program in a home folder; prints "<microseconds to first paint> <peak RSS in KiB>".
measure() {
  local home="$1" program="$2" start painted
  shift 2
  start="$(date +%s%N)"
  HOME="$work/$home" XDG_DATA_HOME="$work/$home/.local/share" XDG_CONFIG_HOME="$work/$home/.config" \
    /usr/bin/time -v -o "$work/time.txt" "$bin/$program" "$@" >"$work/out.txt" 2>"$work/err.txt" || true
  painted="$(sed -n 's/^first_paint_ns=//p' "$work/out.txt")"
  [ -n "$painted" ] || { echo "$program never painted:" >&2; cat "$work/err.txt" >&2; exit 1; }
  echo "$(( (painted - start) / 1000 ))" "$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")"
}

# min / median / max of the numbers on standard input, with two decimals.
spread() {
  sort -g | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.2f / %.2f / %.2f", v[1], m, v[NR] }'
}

# One start, measured round by round beside the bare window.
run_start() {
  local label="$1" home="$2"
  shift 2
  measure "$home" bare_window >/dev/null
  measure "$home" startup_probe "$@" >/dev/null
  : >"$work/rounds.txt"
  for _ in $(seq "$rounds"); do
    echo "$(measure "$home" bare_window) $(measure "$home" startup_probe "$@")" >>"$work/rounds.txt"
  done
  echo "$label ($rounds rounds; min / median / max)"
  echo "  first paint ms: bare $(awk '{ print $1 / 1000 }' "$work/rounds.txt" | spread)," \
       "program $(awk '{ print $3 / 1000 }' "$work/rounds.txt" | spread)"
  echo "  first paint ratio: $(awk '{ print $3 / $1 }' "$work/rounds.txt" | spread)"
  echo "  peak memory ratio: $(awk '{ print $4 / $2 }' "$work/rounds.txt" | spread)" \
       "(program $(awk '{ print $4 / 1024 }' "$work/rounds.txt" | spread) MiB)"
}

home_for signed-out ""
home_for signed-in signed-in
run_start "signed out, sign-in page" signed-out
run_start "signed in, dashboard" signed-in DashboardScreen
