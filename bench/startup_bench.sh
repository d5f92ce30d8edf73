#!/usr/bin/env bash
# Start-up benchmark: process start to the first painted frame of the sign-in page, and
# peak memory, against a bare Qt window of the same size measured in the same run.
#   bench/startup_bench.sh [build-dir] [rounds]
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
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
echo "store: $("$bin/startup_store")"

# Runs one program; prints "<milliseconds to first paint> <peak RSS in KiB>".
measure() {
  local program="$1" start painted
  start="$(date +%s%N)"
  /usr/bin/time -v -o "$work/time.txt" "$bin/$program" >"$work/out.txt" 2>"$work/err.txt" || true
  painted="$(sed -n 's/^first_paint_ns=//p' "$work/out.txt")"
  [ -n "$painted" ] || { echo "$program never painted:" >&2; cat "$work/err.txt" >&2; exit 1; }
  echo "$(( (painted - start) / 1000 ))" "$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One warm-up run each, so both start from a warm file cache.
measure bare_window >/dev/null
measure startup_probe >/dev/null
: >"$work/bare.txt"; : >"$work/app.txt"
for _ in $(seq "$rounds"); do
  measure bare_window >>"$work/bare.txt"
  measure startup_probe >>"$work/app.txt"
done

bare_us="$(cut -d' ' -f1 "$work/bare.txt" | median)"
app_us="$(cut -d' ' -f1 "$work/app.txt" | median)"
bare_kb="$(cut -d' ' -f2 "$work/bare.txt" | median)"
app_kb="$(cut -d' ' -f2 "$work/app.txt" | median)"
awk -v bt="$bare_us" -v at="$app_us" -v bm="$bare_kb" -v am="$app_kb" -v n="$rounds" 'BEGIN {
  printf "rounds: %d (medians)\n", n
  printf "first paint: bare window %.1f ms, sign-in page %.1f ms, ratio %.2f (limit 2.00)\n", bt / 1000, at / 1000, at / bt
  printf "peak memory: bare window %.1f MiB, program %.1f MiB, ratio %.2f (limit 2.00)\n", bm / 1024, am / 1024, am / bm
  exit !((at / bt) <= 2 && (am / bm) <= 2)
}'
