#!/usr/bin/env bash
# Builds and runs the benchmarks and the start-up probes; prints the figures.
# Usage: bench/run.sh [build folder] [start-up|calc]   (default: build-bench, Release; an existing build folder
# keeps its build type). With "start-up" only the start-up rounds run (CVN_BENCH_ROUNDS rounds, default 15); with
# "calc" only corvana-calc's rounds (CVN_CALC_BASELINE=<another corvana-calc> runs that one beside it, e.g. the
# program before a change). Run under "taskset -c 0,1" for the figures on two cores.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-bench}"
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" >/dev/null
else
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
if [ "${2:-}" = calc ]; then
  cmake --build "$build" --target corvana-calc noop_core_probe noop_probe catalogue
else
  cmake --build "$build"
fi
if cmake --build "$build" --target large_catalogue large_program_folder >/dev/null 2>&1; then :; fi
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# A cache folder of the run's own: the list of catalogues whose pages passed their check (kept for the newest
# 16 files) is not shared with other programs and test runs, which would push these catalogues out of it and
# put a full page check (about 0.25 s on the 100x catalogue) into some rounds. The warm-up round notes them.
export XDG_CACHE_HOME="$tmp/cache"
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

# corvana-calc as a process, in alternating rounds like the start-up's (after one warm-up round): one DC-bias
# design against two floors, a QtCore process that builds its application object and ends (noop_core_probe:
# what corvana-calc loads and does before its work) and the start-up's no-op (noop_probe, Qt Widgets and
# QCustomPlot loaded); then a batch of CVN_CALC_BATCH_LINES DC-bias designs (default 200000, the sweep of L and
# Idc on "E 42/21/15" in QA2), as designs per second of wall time and per second of CPU time (the batch runs
# on one thread: per core). Times are taken with bash's clock (no process for the clock itself).
calc_rounds() {
  local rounds=${CVN_BENCH_ROUNDS:-15} batchRounds=${CVN_CALC_BATCH_ROUNDS:-3} lines=${CVN_CALC_BATCH_LINES:-200000}
  local round label start end cpu
  local -a labels=(noop_core noop_widgets calc_one)
  [ -n "${CVN_CALC_BASELINE:-}" ] && labels+=(baseline_one)
  run_calc_probe() {
    local design=(dc-bias --core "E 42/21/15" --material QA2 --L 1mH --Idc 2A --json --catalogue "$build/cvn.sdb")
    case $1 in
      noop_core) "$build/bench/noop_core_probe" ;;
      noop_widgets) "$build/bench/noop_probe" ;;
      calc_one) "$build/corvana-calc" "${design[@]}" ;;
      baseline_one) "$CVN_CALC_BASELINE" "${design[@]}" ;;
    esac
  }
  : >"$tmp/calc"
  for round in $(seq 0 "$rounds"); do
    for label in "${labels[@]}"; do
      start=$EPOCHREALTIME
      run_calc_probe "$label" >/dev/null 2>&1 || true
      end=$EPOCHREALTIME
      [ "$round" -gt 0 ] && echo "$label ${start/./} ${end/./}" >>"$tmp/calc"
    done
  done
  local sweep="$tmp/sweep.csv"
  { echo "L,Idc"; for ((i = 0; i < lines; i++)); do echo "$(( 1 + i % 100 ))00uH,$(( 1 + (i / 100) % 10 ))A"; done; } >"$sweep"
  local -a batchLabels=(batch)
  [ -n "${CVN_CALC_BASELINE:-}" ] && batchLabels+=(baseline_batch)
  for round in $(seq 1 "$batchRounds"); do
    for label in "${batchLabels[@]}"; do
      local program="$build/corvana-calc"
      [ "$label" = baseline_batch ] && program=$CVN_CALC_BASELINE
      start=$EPOCHREALTIME
      /usr/bin/time -f "%U %S" -o "$tmp/cpu" "$program" dc-bias --core "E 42/21/15" --material QA2 --batch "$sweep" \
        --catalogue "$build/cvn.sdb" >/dev/null 2>&1 || true
      end=$EPOCHREALTIME
      cpu=$(tail -1 "$tmp/cpu" | awk '{print ($1 + $2) * 1000000}') # after "Command exited with non-zero status 1"
      echo "$label ${start/./} ${end/./} $cpu" >>"$tmp/calc"
    done
  done
  awk -v lines="$lines" '
    { t[$1] = t[$1] " " ($3 - $2); if (NF > 3) c[$1] = c[$1] " " $4 }
    function median(list,   a, n, i, j, x) {
      n = split(list, a, " ")
      for (i = 2; i <= n; i++) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    END {
      split("noop_core noop_widgets calc_one baseline_one", order, " ")
      for (k = 1; k <= 4; k++) if (order[k] in t) {
        ms[order[k]] = median(t[order[k]]) / 1000
        printf "  %-14s %8.2f ms (median)\n", order[k], ms[order[k]]
      }
      printf "  one design / QtCore no-op:  %.2f  (target at most 2)\n", ms["calc_one"] / ms["noop_core"]
      printf "  one design / Widgets no-op: %.2f\n", ms["calc_one"] / ms["noop_widgets"]
      if ("baseline_one" in ms)
        printf "  baseline one design / QtCore no-op: %.2f\n", ms["baseline_one"] / ms["noop_core"]
      split("batch baseline_batch", border, " ")
      for (k = 1; k <= 2; k++) if (border[k] in t) {
        wall = median(t[border[k]]) / 1e6; cpu = median(c[border[k]]) / 1e6
        printf "  %-14s %d designs in %.3f s: %.0f designs/s wall, %.0f designs per CPU second (target 1000000)\n",
               border[k], lines, wall, lines / wall, lines / cpu
      }
    }' "$tmp/calc"
}
if [ "${2:-}" = calc ]; then
  echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
  echo "corvana-calc, alternating rounds (${CVN_BENCH_ROUNDS:-15}):"
  calc_rounds
  exit 0
fi

# Program folders for the start-up probes: the catalogue, help file and manual of a build folder (linked) and an
# application.ini whose kept session names the last valid core and material of that catalogue's CSV files, so
# that the warm-up ends as a user's does, with the restore of a session. On the 100x catalogue these are a core
# and a material that only the large catalogue has.
last_valid_row() { # CSV file, id column, name column, validity column: prints "id<TAB>name" of the last valid row
  awk -F, -v idc="$2" -v namec="$3" -v validc="$4" '
    NR == 1 { for (i = 1; i <= NF; i++) { if ($i == idc) a = i; if ($i == namec) b = i; if ($i == validc) c = i }; next }
    $c == 1 { id = $a; name = $b }
    END { printf "%s\t%s\n", id, name }' "$1"
}
program_folder() { # build-like folder with cvn.sdb, CSV folder, target folder
  local core material
  mkdir -p "$3"
  for f in cvn.sdb CVN_EN.qch Manual.pdf; do [ -e "$1/$f" ] && ln -sf "$(readlink -f "$1/$f")" "$3/$f"; done
  IFS=$'\t' read -r core _ < <(last_valid_row "$2/CORE.csv" COR_ID COR_NAME COR_VALID)
  IFS=$'\t' read -r mat_id mat_name < <(last_valid_row "$2/MATERIAL.csv" MAT_ID MAT_NAME MAT_VALID)
  printf '[SESSION]\nPAGE=1\nCORE_TAB=0\nMATERIAL_TAB=0\nCORE=%s\nLOW_PROFILE=false\nWITH_HOLE=false\nCORE_MATERIAL=%s\nTEMPERATURE=25\nMATERIAL=%s\n' \
    "$core" "$mat_id" "$mat_name" >"$3/application.ini"
  echo "  $(basename "$3"): session with core $core, material $mat_id $mat_name"
}

# Start-up, product and baselines run by run in turn (a change of the machine's load falls on all alike): each
# round runs every probe once, in a fixed order, after one warm-up round. Per probe: wall time to its end and
# peak RSS, as medians over the rounds. Two baselines: an empty plain Qt window of the first frame's size (the
# floor of a first frame), and a plain Qt window with the widgets of Corvana's first frame but no data (dumped
# from Corvana's own first frame); the floor of a process is one that does nothing. Then, alternating the two
# catalogues, the input waits of the whole warm-up (startup_probe --input-waits).
startup_rounds() {
  local rounds=$1 round label start
  "$build/bench/startup_probe" --widget-tree "$tmp/tree.txt" "$build" >/dev/null 2>&1
  program_folder "$build" "$here/catalogue" "$tmp/dev"
  local -a labels=(floor empty_frame baseline_frame dev_frame baseline_input dev_input)
  local -A cmd=(
    [floor]="$build/bench/noop_probe"
    [empty_frame]="$build/bench/baseline_window_probe $tmp/tree.txt --empty"
    [baseline_frame]="$build/bench/baseline_window_probe $tmp/tree.txt"
    [dev_frame]="$build/bench/startup_probe $tmp/dev"
    [baseline_input]="$build/bench/baseline_window_probe $tmp/tree.txt --answers-input"
    [dev_input]="$build/bench/startup_probe --answers-input $tmp/dev")
  local -a waits=(dev)
  if [ -f "$build/large/cvn.sdb" ]; then
    program_folder "$build/large" "$build/large_catalogue_csv" "$tmp/large"
    labels+=(large_frame large_input)
    cmd[large_frame]="$build/bench/startup_probe $tmp/large"
    cmd[large_input]="$build/bench/startup_probe --answers-input $tmp/large"
    waits+=(large)
  fi
  : >"$tmp/runs"
  for round in $(seq 0 "$rounds"); do
    for label in "${labels[@]}"; do
      start=$(date +%s%N)
      /usr/bin/time -f "%M" -o "$tmp/rss" ${cmd[$label]} >/dev/null 2>&1 || true
      [ "$round" -gt 0 ] && echo "$label $(( ($(date +%s%N) - start) / 1000 )) $(tail -1 "$tmp/rss")" >>"$tmp/runs"
    done
  done
  : >"$tmp/waits"
  for round in $(seq 1 "$rounds"); do
    for label in "${waits[@]}"; do
      "$build/bench/startup_probe" --input-waits "$tmp/$label" >"$tmp/wait.txt" 2>/dev/null || true
      head -1 "$tmp/wait.txt" | sed -n "s/^warm-up \([0-9.]*\) ms.*longest input wait \([0-9.]*\) ms.*p99 \([0-9.]*\) ms.*over 4 ms: \([0-9]*\).*lateness \([0-9.]*\) ms.*/$label \1 \2 \3 \4 \5/p" >>"$tmp/waits"
      [ "$round" -eq 1 ] && { echo "  input waits, $label (first round):"; sed 's/^/    /' "$tmp/wait.txt"; }
    done
  done
  awk '
    FILENAME ~ /runs$/ { t[$1] = t[$1] " " $2; r[$1] = r[$1] " " $3; next }
    { w[$1] = w[$1] " " $2; l[$1] = l[$1] " " $3; p[$1] = p[$1] " " $4; o[$1] = o[$1] " " $5; z[$1] = z[$1] " " $6
      if ($3 > worst[$1]) worst[$1] = $3 }
    function median(list,   a, n, i, j, x) {
      n = split(list, a, " ")
      for (i = 2; i <= n; i++) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    END {
      split("floor empty_frame baseline_frame dev_frame large_frame baseline_input dev_input large_input", order, " ")
      for (k = 1; k <= 8; k++) if (order[k] in t) {
        ms[order[k]] = median(t[order[k]]) / 1000; kb[order[k]] = median(r[order[k]])
        printf "  %-16s %8.1f ms  %8d kB peak RSS\n", order[k], ms[order[k]], kb[order[k]]
      }
      for (c in w)
        printf "  warm-up, %-6s %8.1f ms; longest input wait (gap of the 1 ms timer): median %.2f ms, worst %.2f ms; gaps over 4 ms: median %d; longest lateness of the timer: median %.2f ms\n",
               c, median(w[c]), median(l[c]), worst[c], median(o[c]), median(z[c])
      print "  Targets (medians of the rounds):"
      printf "    first frame / empty window, development: %.2f  (at most 2); against the widget copy %.2f\n",
             ms["dev_frame"] / ms["empty_frame"], ms["dev_frame"] / ms["baseline_frame"]
      printf "    peak RSS at the first frame / empty window, development: %.2f  (at most 1.5); against the widget copy %.2f\n",
             kb["dev_frame"] / kb["empty_frame"], kb["dev_frame"] / kb["baseline_frame"]
      printf "    answers input - first frame, development: %+7.1f ms\n", ms["dev_input"] - ms["dev_frame"]
      printf "    longest input wait from the first frame on, development: %.2f ms  (at most 4); timer lateness %.2f ms\n", median(l["dev"]), median(z["dev"])
      if ("large_frame" in t) {
        printf "    first frame / empty window, 100x catalogue: %.2f  (at most 2)\n", ms["large_frame"] / ms["empty_frame"]
        printf "    first frame, 100x - development: %+7.1f ms  (at most +2 ms)\n", ms["large_frame"] - ms["dev_frame"]
        printf "    peak RSS at the first frame / empty window, 100x catalogue: %.2f  (at most 1.5)\n",
               kb["large_frame"] / kb["empty_frame"]
        printf "    longest input wait from the first frame on, 100x catalogue: %.2f ms  (at most 4); timer lateness %.2f ms\n", median(l["large"]), median(z["large"])
      }
    }' "$tmp/runs" "$tmp/waits"
}
echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores usable (taskset -c 0,1 bench/run.sh ... for 2)"
echo "Start-up, alternating rounds (${CVN_BENCH_ROUNDS:-15}; offscreen):"
startup_rounds "${CVN_BENCH_ROUNDS:-15}"
[ "${2:-}" = start-up ] && exit 0

if [ -x "$build/corvana-calc" ]; then
  echo; echo "corvana-calc, alternating rounds (${CVN_BENCH_ROUNDS:-15}):"
  calc_rounds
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
