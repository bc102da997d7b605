#!/usr/bin/env bash
# Builds and runs the benchmarks and the start-up probe; prints the figures.
# Usage: bench/run.sh [build folder]   (default: build-bench, Release)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-bench}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"
if cmake --build "$build" --target large_catalogue large_program_folder >/dev/null 2>&1; then :; fi
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"

tmp=$(mktemp)
measure() { # prints "wall_ms peak_kB": median wall time of 15 runs (after one warm-up run), highest peak RSS
  local i start end peak=0 times=()
  "$@" >/dev/null 2>&1 || true
  for i in $(seq 15); do
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$tmp" "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
    [ "$(tail -1 "$tmp")" -gt "$peak" ] && peak=$(tail -1 "$tmp")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v p="$peak" '{t[NR]=$1} END{printf "%8.1f ms  %8d kB peak RSS\n", t[int((NR+1)/2)]/1000, p}'
}
# Start-up on the development and the large catalogue, run by run in turn (so that a change of the machine's
# load falls on both alike): median of each over 15 pairs after one warm-up pair, and the difference.
measure_catalogues() {
  local i start times_dev=() times_large=() folder
  for folder in "$build" "$build/large"; do "$build/bench/startup_probe" "$folder" >/dev/null 2>&1 || true; done
  for i in $(seq 15); do
    start=$(date +%s%N); "$build/bench/startup_probe" "$build" >/dev/null 2>&1 || true
    times_dev+=($(( ($(date +%s%N) - start) / 1000 )))
    start=$(date +%s%N); "$build/bench/startup_probe" "$build/large" >/dev/null 2>&1 || true
    times_large+=($(( ($(date +%s%N) - start) / 1000 )))
  done
  local dev large
  dev=$(printf '%s\n' "${times_dev[@]}" | sort -n | awk '{t[NR]=$1} END{print t[int((NR+1)/2)]}')
  large=$(printf '%s\n' "${times_large[@]}" | sort -n | awk '{t[NR]=$1} END{print t[int((NR+1)/2)]}')
  awk -v d="$dev" -v l="$large" 'BEGIN{
    printf "  Corvana, development catalogue: %8.1f ms\n", d/1000
    printf "  Corvana, large catalogue:       %8.1f ms\n", l/1000
    printf "  large - development:            %8.1f ms   (target: at most 50 ms)\n", (l-d)/1000 }'
}
echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
echo "Start-up (wall time to the first painted frame, median of 15; offscreen):"
printf "  bare window + chart: "; measure "$build/bench/bare_window_probe"
printf "  Corvana:             "; measure "$build/bench/startup_probe" "$build"
if [ -f "$build/large/cvn.sdb" ]; then
  echo "Start-up on both catalogues, alternating (median of 15 each):"
  measure_catalogues
fi

# corvana-calc as a process: one DC-bias design, and a batch of 1000 designs (target: the batch under 1 s).
if [ -x "$build/corvana-calc" ]; then
  sweep=$(mktemp --suffix=.csv)
  { echo "L,Idc"; for i in $(seq 0 999); do echo "$(( 1 + i % 100 ))00uH,$(( 1 + i / 100 ))A"; done; } >"$sweep"
  echo; echo "corvana-calc (process wall time, median of 15):"
  printf "  one DC-bias design:     "; measure "$build/corvana-calc" dc-bias --core "E 42/21/15" --material QA2 --L 1mH --Idc 2A --json
  printf "  batch of 1000 designs:  "; measure "$build/corvana-calc" dc-bias --core "E 42/21/15" --material QA2 --batch "$sweep"
  rm -f "$sweep"
fi

# The core page's user actions on both catalogues: medians of 10 repetitions (target: at most 8 ms each).
if [ -x "$build/bench/bench_corepage" ]; then
  echo; echo "== bench_corepage (medians of 10 repetitions)"
  "$build/bench/bench_corepage" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
    --benchmark_min_time=0.3 2>/dev/null | grep -E '^Benchmark|_median' | sed 's/_median//'
fi

for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  [ "$(basename "$b")" = bench_corepage ] && continue
  echo; echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 2>/dev/null | grep -v '^-\|^Run on\|CPU Caches\|L[123] \|Load Average'
done
