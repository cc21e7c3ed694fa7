#!/bin/bash
# demo_figures.sh - the whole demo headless at --speed max, every prompt answered
# with O (so the step-by-step chapter runs too): its CPU time and peak memory.
# Targets: under 0.2 s of CPU and under 12 MB.
# Usage: bench/demo_figures.sh [BUILD_DIR]   (default: build, as made by `make bench`)
set -u
build=${1:-build}
demo=$build/tortdemo
[ -x "$demo" ] || { echo "missing $demo: build it first (cmake --build $build)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'O%.0s' $(seq 106) >"$work/keys"
# CPU time is counted in ticks of 10 ms, so it is taken over 20 runs.
runs=20
/usr/bin/time -o "$work/cpu" -f '%U %S' sh -c \
  "for i in \$(seq $runs); do \"\$0\" --headless --speed max --keys @$work/keys >/dev/null 2>&1 || exit 1; done" "$demo" ||
  { echo "tortdemo failed" >&2; exit 1; }
/usr/bin/time -o "$work/memory" -f '%M' "$demo" --headless --speed max --keys "@$work/keys" >/dev/null 2>&1
read -r user system <"$work/cpu"
cpu=$(awk -v u="$user" -v s="$system" -v n="$runs" 'BEGIN { printf "%.4f", (u + s) / n }')
kb=$(cat "$work/memory")
echo "whole demo headless at --speed max (answer O), $cpu s of CPU (target under 0.2 s)," \
  "peak memory $((kb / 1024)) MB ($kb kB; target under 12 MB)"
