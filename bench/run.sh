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
echo "Start-up (wall time to the first painted frame, median of 15; offscreen):"
printf "  bare window + chart: "; measure "$build/bench/bare_window_probe"
printf "  Corvana:             "; measure "$build/bench/startup_probe" "$build"
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo; echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 2>/dev/null | grep -v '^-\|^Run on\|CPU Caches\|L[123] \|Load Average'
done
