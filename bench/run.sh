#!/usr/bin/env bash
# Builds and runs the benchmarks and the start-up probes; prints the figures.
# Usage: bench/run.sh [build folder] [start-up]   (default: build-bench, Release; an existing build folder keeps
# its build type). With "start-up" only the start-up rounds run (CVN_BENCH_ROUNDS rounds, default 15).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-bench}"
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" >/dev/null
else
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build"
if cmake --build "$build" --target large_catalogue large_program_folder >/dev/null 2>&1; then :; fi
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
measure() { # prints "wall_ms peak_kB": median wall time of 15 runs (after one warm-up run), highest peak RSS
  local i start end peak=0 times=()
  "$@" >/dev/null 2>&1 || true
  for i in $(seq 15); do
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$tmp/rss" "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
    [ "$(tail -1 "$tmp/rss")" -gt "$peak" ] && peak=$(tail -1 "$tmp/rss")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v p="$peak" '{t[NR]=$1} END{printf "%8.1f ms  %8d kB peak RSS\n", t[int((NR+1)/2)]/1000, p}'
}

# Start-up, product and baseline run by run in turn (a change of the machine's load falls on all alike): each
# round runs every probe once, in a fixed order, after one warm-up round. Per probe: wall time to its end and
# peak RSS, as medians over the rounds. The baseline is a plain Qt window with the widgets of Corvana's first
# frame but no data (dumped from Corvana's own first frame); the floor is a process that does nothing.
startup_rounds() {
  local rounds=$1 round label start
  "$build/bench/startup_probe" --widget-tree "$tmp/tree.txt" "$build" >/dev/null 2>&1
  local -a labels=(floor baseline_frame dev_frame baseline_input dev_input)
  local -A cmd=(
    [floor]="$build/bench/noop_probe"
    [baseline_frame]="$build/bench/baseline_window_probe $tmp/tree.txt"
    [dev_frame]="$build/bench/startup_probe $build"
    [baseline_input]="$build/bench/baseline_window_probe $tmp/tree.txt --answers-input"
    [dev_input]="$build/bench/startup_probe --answers-input $build")
  if [ -f "$build/large/cvn.sdb" ]; then
    labels+=(large_frame large_input)
    cmd[large_frame]="$build/bench/startup_probe $build/large"
    cmd[large_input]="$build/bench/startup_probe --answers-input $build/large"
  fi
  : >"$tmp/runs"
  for round in $(seq 0 "$rounds"); do
    for label in "${labels[@]}"; do
      start=$(date +%s%N)
      /usr/bin/time -f "%M" -o "$tmp/rss" ${cmd[$label]} >/dev/null 2>&1 || true
      [ "$round" -gt 0 ] && echo "$label $(( ($(date +%s%N) - start) / 1000 )) $(tail -1 "$tmp/rss")" >>"$tmp/runs"
    done
  done
  awk '
    { t[$1] = t[$1] " " $2; r[$1] = r[$1] " " $3 }
    function median(list,   a, n, i, j, x) {
      n = split(list, a, " ")
      for (i = 2; i <= n; i++) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    END {
      split("floor baseline_frame dev_frame large_frame baseline_input dev_input large_input", order, " ")
      for (k = 1; k <= 7; k++) if (order[k] in t) {
        ms[order[k]] = median(t[order[k]]) / 1000; kb[order[k]] = median(r[order[k]])
        printf "  %-16s %8.1f ms  %8d kB peak RSS\n", order[k], ms[order[k]], kb[order[k]]
      }
      print "  Targets (medians of the rounds):"
      printf "    first frame - baseline, development: %+7.1f ms  (at most +20 ms); ratio %.2f\n",
             ms["dev_frame"] - ms["baseline_frame"], ms["dev_frame"] / ms["baseline_frame"]
      printf "    answers input - first frame, development: %+7.1f ms  (at most +20 ms)\n",
             ms["dev_input"] - ms["dev_frame"]
      printf "    peak RSS, development / baseline: %.2f  (at most 1.25)\n", kb["dev_frame"] / kb["baseline_frame"]
      if ("large_frame" in t) {
        printf "    first frame - baseline, 100x catalogue: %+7.1f ms; ratio %.2f\n",
               ms["large_frame"] - ms["baseline_frame"], ms["large_frame"] / ms["baseline_frame"]
        printf "    answers input - first frame, 100x catalogue: %+7.1f ms  (at most +20 ms)\n",
               ms["large_input"] - ms["large_frame"]
        printf "    start-up, 100x - development: %+7.1f ms  (at most +50 ms)\n", ms["large_input"] - ms["dev_input"]
        printf "    peak RSS, 100x catalogue / baseline: %.2f  (at most 1.25)\n", kb["large_frame"] / kb["baseline_frame"]
      }
    }' "$tmp/runs"
}
echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
echo "Start-up, alternating rounds (${CVN_BENCH_ROUNDS:-15}; offscreen):"
startup_rounds "${CVN_BENCH_ROUNDS:-15}"
[ "${2:-}" = start-up ] && exit 0

# corvana-calc as a process: one DC-bias design, and a batch of 1000 designs (target: the batch under 1 s).
if [ -x "$build/corvana-calc" ]; then
  sweep=$(mktemp --suffix=.csv)
  { echo "L,Idc"; for i in $(seq 0 999); do echo "$(( 1 + i % 100 ))00uH,$(( 1 + i / 100 ))A"; done; } >"$sweep"
  echo; echo "corvana-calc (process wall time, median of 15):"
  printf "  one DC-bias design:     "; measure "$build/corvana-calc" dc-bias --core "E 42/21/15" --material QA2 --L 1mH --Idc 2A --json
  printf "  batch of 1000 designs:  "; measure "$build/corvana-calc" dc-bias --core "E 42/21/15" --material QA2 --batch "$sweep"
  rm -f "$sweep"
fi

# The pages' user actions in the running program, on both catalogues (bench/PageBench.h): every side-bar entry
# (first visit after a fresh start, later visits), selection changes, the core drop-down, each Calculate; each
# action to the end of its repaint. Run on two cores (taskset -c 0,1) and on all of them, the two runs in turn,
# medians of 5 repetitions. Target: at most 4 ms each.
page_benches=(bench_corepage bench_materialpage)
for cores in "0,1" "all"; do
  for page in "${page_benches[@]}"; do
    [ -x "$build/bench/$page" ] || continue
    echo; echo "== $page on ${cores/all/all $(nproc)} cores (medians of 5 repetitions)"
    pin=(); [ "$cores" = all ] || pin=(taskset -c "$cores")
    "${pin[@]}" "$build/bench/$page" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
      --benchmark_min_time=0.1 2>/dev/null | grep -E '^Benchmark|_median' | sed 's/_median//'
  done
done

for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  case "$(basename "$b")" in bench_corepage | bench_materialpage) continue ;; esac
  echo; echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 2>/dev/null | grep -v '^-\|^Run on\|CPU Caches\|L[123] \|Load Average'
done
