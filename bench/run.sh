#!/usr/bin/env bash
# Builds and runs the benchmarks and the start-up probe; prints the figures.
# Usage: bench/run.sh [build folder]   (default: build-bench, Release)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-bench}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"
if cmake --build "$build" --target large_catalogue >/dev/null 2>&1; then :; fi
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"

tmp=$(mktemp)
measure() { # prints "wall_ms peak_kB" of the mean of 10 runs (first run discarded as cache warm-up)
  local total_ms=0 peak=0 i out
  "$@" >/dev/null 2>&1 || true
  for i in $(seq 10); do
    /usr/bin/time -f "%e %M" -o "$tmp" "$@" >/dev/null 2>&1 || true
    out=$(tail -1 "$tmp")
    total_ms=$(awk -v t="$total_ms" -v e="${out% *}" 'BEGIN{print t + e*1000}')
    [ "${out#* }" -gt "$peak" ] && peak=${out#* }
  done
  awk -v t="$total_ms" -v p="$peak" 'BEGIN{printf "%8.1f ms  %8d kB peak RSS\n", t/10, p}'
}
echo "Start-up (wall time to first painted frame, mean of 10; offscreen):"
printf "  bare window + chart: "; measure "$build/bench/bare_window_probe"
printf "  Corvana:             "; measure "$build/bench/startup_probe" "$build"
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo; echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 2>/dev/null | grep -v '^-\|^Run on\|CPU Caches\|L[123] \|Load Average'
done
