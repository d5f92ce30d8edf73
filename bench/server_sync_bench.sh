#!/usr/bin/env bash
# Server sync at 50, 100 and 200 % of the reference account, each size in a process of its
# own (and so with a server program of its own), then how each doubling scales:
#   bench/server_sync_bench.sh [build-dir] [extra Google Benchmark arguments...]
# Prints each case's median time and the ratios 100/50 and 200/100. A linear pull scales by
# about 2.0. Exits non-zero only when the benchmark fails to run.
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
  "$program" --percent="$percent" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=console --benchmark_color=false "$@" >"$work/$percent.txt" 2>"$work/$percent.err" \
    || { cat "$work/$percent.err" >&2; exit 1; }
done

# The median real time in ms of one case at one size.
median() {
  awk -v name="$1/$2/real_time_median" '$1 == name { printf "%.1f", $2 }' "$work/$2.txt"
}

printf '%-26s %10s %10s %10s %9s %9s\n' case 50% 100% 200% 100/50 200/100
for name in BM_ClientApplyRemotePull BM_ServerPush BM_ServerPull; do
  a="$(median "$name" 50)" b="$(median "$name" 100)" c="$(median "$name" 200)"
  [ -n "$a" ] && [ -n "$b" ] && [ -n "$c" ] || { echo "$name: no figures" >&2; continue; }
  printf '%-26s %10s %10s %10s %9s %9s\n' "$name" "$a" "$b" "$c" \
    "$(awk -v x="$b" -v y="$a" 'BEGIN { printf "%.2f", x / y }')" \
    "$(awk -v x="$c" -v y="$b" 'BEGIN { printf "%.2f", x / y }')"
done
