#!/usr/bin/env bash
# Start-up benchmark: the program itself (src/rurevuru, as users start it) against a bare
# Qt window of the same size, and against a reference desktop program when one is
# installed (keepassxc: a Qt program of a similar size that a user keeps open beside
# others), for two starts:
#   signed out  the sign-in page;
#   signed in   the dashboard, as a cached account whose session is in the owner-only
#               session file and whose server does not answer (an offline start).
#   bench/startup_bench.sh [build-dir] [rounds]
# Every program is timed from outside by first_frame (bench/first_frame.cpp): the wall
# time and the CPU time of all its threads until its first frame reaches the X server,
# and its peak memory then, read from the kernel; and the same at its settled frame, the
# last large one before three seconds without another (the dashboard, for a signed-in
# start that shows an empty window while the session is restored, or the sign-in page
# when the restore takes longer than two seconds); then the same once the program has
# settled (its last work before a second without any: what it does after its last frame,
# such as the pages it makes ahead, counts too) and at a fixed 8 s after the start. Each
# round runs the bare
# window, the program and the reference back to back; the ratios of the rounds are printed
# as min / median / max. The figures are reported, not judged: the script exits non-zero
# only when a program fails to run.
# STARTUP_BENCH_PROGRAM=path measures another build of the program (a before/after pair)
# with this build's tools.
# The store (1,000 characters, 300 NPCs, 100 campaigns, 2,000 catalog entries) is made in a
# temporary home folder, which the program finds as the platform's data folder (HOME and
# XDG_DATA_HOME): the program itself reads no setting of its own. Without a display the
# runs happen on a virtual X server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build-test}"
rounds="${2:-9}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
bin="$build/bench"
program="${STARTUP_BENCH_PROGRAM:-$build/src/rurevuru}"
for tool in "$bin/startup_store" "$bin/bare_window" "$bin/first_frame" "$program"; do
  [ -x "$tool" ] || { echo "missing $tool (build the program and the benchmarks first)" >&2; exit 1; }
done
reference="$(command -v keepassxc || true)"

if [ -z "${STARTUP_BENCH_INNER:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run is needed (scripts/setup installs it)" >&2; exit 1; }
  # Always a virtual X server of its own: nothing else draws there, and every window on it
  # is the measured program's.
  STARTUP_BENCH_INNER=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$build" "$rounds"
fi
export QT_QPA_PLATFORM=xcb

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

in_home() {
  local home="$1"
  shift
  HOME="$work/$home" XDG_DATA_HOME="$work/$home/.local/share" XDG_CONFIG_HOME="$work/$home/.config" \
    XDG_CACHE_HOME="$work/$home/.cache" "$@"
}

# A home folder of its own for each start, with its store filled.
home_for() {
  local name="$1" mode="$2"
  mkdir -p "$work/$name/.local/share" "$work/$name/.config" "$work/$name/.cache"
  in_home "$name" "$bin/startup_store" $mode >/dev/null
}

# Runs one program in a home folder; prints "<first: wall us> <cpu us> <rss KiB>", then the
# same at the settled frame, once the program has settled, and at 8 s.
measure() {
  local home="$1" out
  shift
  out="$(in_home "$home" "$bin/first_frame" --settle 3000 --idle 1000 --until 8000 -- "$@" 2>"$work/err.txt")" ||
    { echo "$1 did not start:" >&2; cat "$work/err.txt" >&2; exit 1; }
  echo "$out" | awk '{ for (i = 1; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] }
    print v["first_us"], v["first_cpu_us"], v["first_rss_kib"],
          v["settled_us"], v["settled_cpu_us"], v["settled_rss_kib"],
          v["idle_us"], v["idle_cpu_us"], v["idle_rss_kib"],
          v["until_us"], v["until_cpu_us"], v["until_rss_kib"] }'
}

# min / median / max of the numbers on standard input, with two decimals.
spread() {
  sort -g | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.2f / %.2f / %.2f", v[1], m, v[NR] }'
}

# One line of a table: a column of rounds.txt through an awk expression.
column() {
  awk "{ print $1 }" "$work/rounds.txt" | spread
}

# Columns of rounds.txt: bare 1-12, program 13-24, reference 25-36 (when present); in each
# twelve: wall, CPU and RSS at the first frame, the settled frame, the settled program and 8 s.
report_frame() {
  local label="$1" o="$2"
  echo "  $label"
  echo "    wall ms:      bare $(column "\$$((o + 1)) / 1000"), program $(column "\$$((o + 13)) / 1000")"
  echo "    CPU ms:       bare $(column "\$$((o + 2)) / 1000"), program $(column "\$$((o + 14)) / 1000")"
  echo "    CPU ratio:    $(column "\$$((o + 14)) / \$$((o + 2))")"
  echo "    memory ratio: $(column "\$$((o + 15)) / \$$((o + 3))") (program $(column "\$$((o + 15)) / 1024") MiB)"
  if [ -n "$reference" ]; then
    echo "    reference:    CPU ms $(column "\$$((o + 26)) / 1000"), CPU ratio $(column "\$$((o + 26)) / \$$((o + 2))")," \
         "memory ratio $(column "\$$((o + 27)) / \$$((o + 3))")," \
         "program / reference CPU $(column "\$$((o + 14)) / \$$((o + 26))")"
  fi
}

# One start, measured round by round beside the bare window (and the reference).
run_start() {
  local label="$1" home="$2"
  # A first run of each warms the file cache and lets the reference write its settings.
  measure "$home" "$bin/bare_window" >/dev/null
  measure "$home" "$program" >/dev/null
  [ -z "$reference" ] || measure reference "$reference" >/dev/null
  : >"$work/rounds.txt"
  for _ in $(seq "$rounds"); do
    local line
    line="$(measure "$home" "$bin/bare_window") $(measure "$home" "$program")"
    [ -z "$reference" ] || line="$line $(measure reference "$reference")"
    echo "$line" >>"$work/rounds.txt"
  done
  echo "$label ($rounds rounds; min / median / max)"
  report_frame "first frame" 0
  report_frame "settled frame" 3
  report_frame "settled program" 6
  report_frame "fixed 8 s" 9
}

echo "program: $program"
if [ -n "$reference" ]; then
  echo "reference: $reference"
  mkdir -p "$work/reference/.local/share" "$work/reference/.config" "$work/reference/.cache"
else
  echo "reference: none (install keepassxc to compare with it)"
fi
home_for signed-out ""
home_for signed-in signed-in
run_start "signed out, sign-in page" signed-out
run_start "signed in, dashboard" signed-in
