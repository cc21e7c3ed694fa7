#!/bin/bash
# test_atelier_window.sh - atelier in the real SDL window, under Xvfb with
# openbox, checked from outside through the X server: the tree of the examples
# shows in the window exactly as the headless run draws it, and the drawing
# stays until a key, which ends the program with exit code 0; Escape stops a
# slow program within one command (it prints its rounds: at most one more
# comes after Escape), the drawing stays, and a key then ends it with code 0.
# If Xvfb or the window manager cannot start, the test fails.
# Usage: test_atelier_window.sh ATELIER WINDOW_PROBE EXAMPLES_DIR WORK_DIR
set -u
atelier=$1 probe=$2 examples=$3 work=$4
source "$(dirname "$0")/../support/x_session.sh"

rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
# SDL and the X and D-Bus libraries keep a few allocations until exit: not ours.
export ASAN_OPTIONS=detect_leaks=0

start_x screen 1024x768
export DISPLAY=$screen

# Starts atelier in the window with the options; sets app and window.
start() {
  local run=$1
  shift
  open_window "$run" ATELIER "$atelier" --mute "$@"
}
# Keys go through the X server (XTEST) to the focused window, as typed.
press() { xdotool windowactivate --sync "$window" && xdotool key "$1"; }
# A key ends the program; sets code.
end_with_key() {
  press x
  wait_for '! kill -0 "$app" 2>/dev/null' || fail "the program did not end at the key"
  wait "$app"
  code=$?
}
grab() { "$probe" grab "$window" "$work/$1.png" 2>/dev/null; }

# --- the tree, as headless ------------------------------------------------------
"$atelier" --headless --speed max --shots "$work/headless" --keys x "$examples/tree.logo" >/dev/null 2>&1 ||
  fail "the headless run of the tree failed"
start tree --speed max "$examples/tree.logo"
wait_for 'grab tree && "$probe" same "$work/tree.png" "$work/headless/0001.png" >/dev/null 2>&1' ||
  fail "the window does not show the tree as the headless run draws it"
end_with_key
[ "$code" = 0 ] || fail "the tree ended with code $code"

# --- Escape stops a slow program within one command ------------------------------
printf 'REPEAT 100000 [PRINT REPCOUNT SLOWNESS 20 FD 1 RT 1]\n' >"$work/slow.logo"
start slow --lang en "$work/slow.logo"
wait_for '[ "$(wc -l <"$work/slow.txt")" -ge 10 ]' || fail "the slow program does not run"
press Escape
rounds=$(wc -l <"$work/slow.txt")
wait_for 'grep -q "^Program stopped (Escape).$" "$work/slow-err.txt"' || fail "Escape did not stop the program"
after=$(($(wc -l <"$work/slow.txt") - rounds))
[ "$after" -le 1 ] || fail "$after rounds ran after Escape"
kill -0 "$app" 2>/dev/null || fail "the program did not wait for a key after Escape"
grab stopped || fail "cannot grab the window"
"$probe" pixel "$work/stopped.png" 320 240 >/dev/null || fail "no picture of the stopped program"
end_with_key
[ "$code" = 0 ] || fail "the stopped program ended with code $code"
echo "atelier in the window: the tree as headless; Escape stopped after $after more rounds"
