#!/bin/bash
# host_figures.sh - the host figures Google Benchmark cannot take well, measured
# under Xvfb on a Release build:
#   idle CPU of a window blocked in readkey over 30 s (target: under 1 % of a core)
#   100 x delay(20) in a window against 2 s of wall time (target: within 1 %)
#   one keyboard poll that finds no key in a window (headless runs let 3 us pass for each)
#   peak memory of a window (target: under 64 MB) and of a headless run (under 16 MB)
#   CPU of tortdemo during the robot's walk at scale 2 over 30 s (target: at most 5 % of a core)
# CPU shares come from the kernel's counts of 10 ms ticks, so they are taken
# over 30 s each: one tick is then 0.03 % of a core.
# Usage: bench/host_figures.sh [BUILD_DIR]   (default: build, as made by `make bench`)
set -u
build=${1:-build}
keys=$build/keys
bench=$build/bench/tortel_bench
source "$(dirname "$0")/xvfb.sh"
needs "$keys" "$bench"
start_xvfb 1920x1080  # large enough for scale 2

# CPU ticks (user + system) of a process.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
share_seconds=30
hz=$(getconf CLK_TCK)
# The share of a core process $1 used over the next $2 seconds.
cpu_share() {
  local before after
  before=$(ticks "$1")
  sleep "$2"
  after=$(ticks "$1")
  awk -v t=$((after - before)) -v hz="$hz" -v s="$2" 'BEGIN { printf "%.2f %% of a core (%d ticks)", 100 * t / hz / s, t }'
}

"$keys" --mute --scale 1 >/dev/null 2>&1 &
app=$!
pids+=($app)
timeout 10 xdotool search --sync --onlyvisible --name '^KEYS$' >/dev/null || { echo "no window" >&2; exit 1; }
sleep 1
echo "idle CPU in readkey over $share_seconds s: $(cpu_share "$app" "$share_seconds")"
window_kb=$(awk '/VmHWM/ {print $2}' "/proc/$app/status")
kill -INT "$app"
echo "peak memory of a window: $((window_kb / 1024)) MB ($window_kb kB)"

TORTEL_BENCH_WINDOW=1 "$bench" --benchmark_filter=BM_WindowDelays --benchmark_format=csv 2>/dev/null | awk -F, '/BM_WindowDelays/ {
  printf "100 x delay(20) in a window: %.2f ms of wall time (%+.3f %% from 2 s)\n", $3, ($3 - 2000) / 20 }'

TORTEL_BENCH_WINDOW=1 "$bench" --benchmark_filter=BM_WindowEmptyPoll --benchmark_format=csv 2>/dev/null | awk -F, '/BM_WindowEmptyPoll/ {
  printf "one empty keyboard poll in a window: %.2f us (headless runs let 3 us pass)\n", $3 }'

/usr/bin/time -o "$work/keys.kb" -f %M "$keys" --headless --keys 'ab{END}{F1}{ESC}' >/dev/null 2>&1
headless_kb=$(cat "$work/keys.kb")
echo "peak memory of a headless run (keys): $((headless_kb / 1024)) MB ($headless_kb kB)"
if [ -x "$build/tortdemo" ]; then
  /usr/bin/time -o "$work/demo.kb" -f %M "$build/tortdemo" --headless --speed max >/dev/null 2>&1
  demo_kb=$(cat "$work/demo.kb")
  echo "peak memory of a headless run (tortdemo): $((demo_kb / 1024)) MB ($demo_kb kB)"
  # The walk starts after the tenth key read (its shot): the title screen and
  # the chapter's nine prompts, answered by the script.
  "$build/tortdemo" --scale 2 --mute --keys "$(printf 'x%.0s' $(seq 10))" --shots "$work/walk" >/dev/null 2>&1 &
  demo=$!
  pids+=($demo)
  for _ in $(seq 600); do [ -f "$work/walk/0010.png" ] && break; sleep 0.1; done
  if [ -f "$work/walk/0010.png" ]; then
    sleep 1
    echo "CPU during the robot's walk at scale 2 over $share_seconds s: $(cpu_share "$demo" "$share_seconds")"
  else
    echo "the demo did not reach the robot's walk" >&2
  fi
  kill -INT "$demo"
fi
