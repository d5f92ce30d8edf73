#!/usr/bin/env bash
# Server sync at 50, 100 and 200 % of the reference account, each size in a process of its
# own (and so with a server program of its own), then how each doubling scales:
#   bench/server_sync_bench.sh [build-dir] [extra Google Benchmark arguments...]
# Prints each case's min/median/max time, the ratios 100/50 and 200/100 of the medians, and
# push + pull against the first apply (into an empty store) at each size, in real time and in
# processor time (this program's and the server's). A linear pull scales by about 2.0. Exits
# non-zero only when the benchmark fails to run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build-test}"
shift || true
case "$build" in /*) ;; *) build="$root/$build" ;; esac
program="$build/bench/bench_server_sync"
[ -x "$program" ] || { echo "missing $program (build the benchmarks first)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for percent in 50 100 200; do
  "$program" --percent="$percent" --benchmark_repetitions=5 \
    --benchmark_format=console --benchmark_color=false "$@" >"$work/$percent.txt" 2>"$work/$percent.err" \
    || { cat "$work/$percent.err" >&2; exit 1; }
done

# The real times in ms of one case at one size, one repetition a line, sorted; with
# measure=cpu, the processor time of this program and the server's (the cpu_ms counter).
measure=real
times() {
  awk -v name="^$1/$2/(iterations:[0-9]+/)?real_time$" -v measure="$measure" '$1 ~ name {
    if (measure == "real") { print $2; next }
    for (i = 1; i <= NF; ++i)
      if ($i ~ /^cpu_ms=/) {
        v = substr($i, 8); f = 1
        if (v ~ /k$/) { f = 1000; v = substr(v, 1, length(v) - 1) }
        if (v ~ /M$/) { f = 1000000; v = substr(v, 1, length(v) - 1) }
        print v * f
      }
  }' "$work/$2.txt" | sort -g
}
# min/median/max of one case at one size.
spread() {
  times "$1" "$2" | awk '{ t[NR] = $1 } END {
    if (NR == 0) exit
    m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
    printf "%.1f/%.1f/%.1f", t[1], m, t[NR] }'
}
median() {
  spread "$1" "$2" | awk -F/ '{ print $2 }'
}

table() {
  printf '%-26s %20s %20s %20s %8s %8s\n' case 50% 100% 200% 100/50 200/100
  for name in BM_ClientApplyRemotePull BM_ClientFirstApplyRemotePull BM_ServerPush BM_ServerPull; do
    a="$(median "$name" 50)" b="$(median "$name" 100)" c="$(median "$name" 200)"
    [ -n "$a" ] && [ -n "$b" ] && [ -n "$c" ] || { echo "$name: no figures" >&2; continue; }
    printf '%-26s %20s %20s %20s %8s %8s\n' "$name" "$(spread "$name" 50)" "$(spread "$name" 100)" \
      "$(spread "$name" 200)" \
      "$(awk -v x="$b" -v y="$a" 'BEGIN { printf "%.2f", x / y }')" \
      "$(awk -v x="$c" -v y="$b" 'BEGIN { printf "%.2f", x / y }')"
  done
  # Push + pull against the first apply of the same snapshot (into an empty store), on the medians.
  printf '%-26s' "(push+pull)/first apply"
  for percent in 50 100 200; do
    apply="$(median BM_ClientFirstApplyRemotePull "$percent")" push="$(median BM_ServerPush "$percent")"
    pull="$(median BM_ServerPull "$percent")"
    printf ' %20s' "$(awk -v a="$apply" -v p="$push" -v q="$pull" 'BEGIN { if (a > 0) printf "%.2f", (p + q) / a }')"
  done
  printf '\n'
}

echo "real time in ms, min/median/max of the repetitions"
table
echo
echo "processor time in ms (this program's and the server's), min/median/max of the repetitions"
measure=cpu
table
