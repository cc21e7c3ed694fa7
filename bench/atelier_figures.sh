#!/bin/bash
# atelier_figures.sh - how long `atelier --headless` takes on a small program to
# its first shot (the key read at the end; target at most 50 ms), from the
# process's start, the best of 20 runs, and its peak memory.
# Usage: bench/atelier_figures.sh [BUILD_DIR]   (default: build, as made by `make bench`)
set -u
build=${1:-build}
atelier=$build/atelier
[ -x "$atelier" ] || { echo "missing $atelier: build it first (cmake --build $build)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
here=$(dirname "$0")
program=$here/../examples/logo/square.logo
best=
for i in $(seq 20); do
  rm -rf "$work/shots"
  start=$(date +%s%N)
  # The run ends at the key read that takes the first shot (the script has no key for it).
  "$atelier" --headless --speed max --shots "$work/shots" --keys x "$program" >/dev/null 2>&1 ||
    { echo "atelier failed" >&2; exit 1; }
  end=$(date +%s%N)
  [ -f "$work/shots/0001.png" ] || { echo "atelier took no first shot" >&2; exit 1; }
  ms=$(( (end - start) / 1000000 ))
  if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done
/usr/bin/time -o "$work/memory" -f '%M' "$atelier" --headless --speed max "$program" >/dev/null 2>&1
kb=$(cat "$work/memory")
echo "atelier --headless on square.logo to its first shot: $best ms, the best of 20 runs (target at most 50 ms);" \
  "peak memory $((kb / 1024)) MB ($kb kB)"
