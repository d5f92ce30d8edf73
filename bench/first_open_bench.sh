#!/usr/bin/env bash
# The first visit to the character list and to the NPC register in the running program, each
# sample in a fresh process (bench_long_lists --first-open=LIST): interface-thread CPU time
# until the page has settled, the longest turn of the event loop, and the wall time from the
# click to the last drawing. Several programs given (a build before a change and one after)
# run round by round, interleaved, so the machine's drift touches them alike.
#   bench/first_open_bench.sh [rounds] [bench_long_lists ...]
# A program may be given with arguments of its own, in one quoted word:
#   bench/first_open_bench.sh 9 "build-test/bench/bench_long_lists --click-after=2000" \
#       build-test/bench/bench_long_lists
# Figures are min / median / max over the rounds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${1:-9}"
shift || true
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=("$root/build-test/bench/bench_long_lists")
for program in "${programs[@]}"; do
  [ -x "${program%% *}" ] || { echo "missing ${program%% *} (build bench_long_lists first)" >&2; exit 1; }
done
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for _ in $(seq "$rounds"); do
  for list in characters npcs; do
    for i in "${!programs[@]}"; do
      # shellcheck disable=SC2086 # a program's own arguments are split off its path
      ${programs[$i]} --first-open="$list" | sed "s/^/program=$i /" >>"$work/samples.txt"
    done
  done
done

# min / median / max of one field of one program's samples of one list.
spread() {
  local program="$1" list="$2" key="$3"
  grep "^program=$program list=$list " "$work/samples.txt" | tr ' ' '\n' | sed -n "s/^$key=//p" |
    sort -g | awk '{ v[NR] = $1 } END {
      m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%.1f / %.1f / %.1f", v[1], m, v[NR] }'
}

echo "first open in a fresh process ($rounds rounds; min / median / max, ms)"
for i in "${!programs[@]}"; do
  echo "${programs[$i]}"
  for list in characters npcs; do
    echo "  $list: cpu $(spread "$i" "$list" cpu_ms), longest turn $(spread "$i" "$list" turn_ms)," \
      "to the last drawing $(spread "$i" "$list" paint_ms)"
  done
done
