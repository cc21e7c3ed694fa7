#!/bin/bash
# test_window.sh - the real SDL window end to end, under Xvfb with openbox:
# keys typed with xdotool reach the program as the keyboard rules say, the
# window shows exactly the program's own --shots picture, the window manager's
# close request ends the program with exit code 0 and completes final.png, the
# hotkeys Alt+S and Alt+P work without reaching the program, and Escape ends it.
# If Xvfb or the window manager cannot start, the test fails.
# Usage: test_window.sh KEYS_PROGRAM WINDOW_PROBE WORK_DIR
set -u
keys=$1 probe=$2 work=$3
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done; wait 2>/dev/null; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; for f in "$work"/*.txt "$work"/*.log; do echo "--- $f" >&2; cat "$f" >&2; done; exit 1; }
# Polls a condition (a shell command) for up to 10 s.
wait_for() { for _ in $(seq 100); do eval "$1" && return 0; sleep 0.1; done; return 1; }

rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for '[ -s "$work/display" ]' || fail "Xvfb cannot start"
export DISPLAY=":$(head -1 "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 'wmctrl -m >/dev/null 2>&1' || fail "openbox cannot start"
# SDL and the X and D-Bus libraries keep a few allocations until exit: not ours.
export ASAN_OPTIONS=detect_leaks=0

# Starts the keys program; sets app (its pid) and window (its X window).
start() {
  "$keys" --scale 1 --mute --shots "$work/$1" >"$work/$1.txt" 2>"$work/$1-err.txt" &
  app=$!
  pids+=($app)
  window=$(timeout 10 xdotool search --sync --onlyvisible --name '^KEYS$' | head -1)
  [ -n "$window" ] || fail "no window appeared"
  xdotool windowactivate --sync "$window" || fail "cannot focus the window"
}
# Waits for the program to end; sets code.
finish() { for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done; wait "$app"; code=$?; }

# A letter, an extended key that reads as O, a function key. The program prints
# each line after the read (and its shot) is complete.
start run1
xdotool key --window "$window" --delay 100 a End F1
expected="character 97 'a'
0, extended key: scan code 79
0, extended key: scan code 59"
wait_for '[ "$(cat "$work/run1.txt")" = "$expected" ]' || fail "the keys read differ: $(cat "$work/run1.txt")"
sleep 0.5  # the last line drawn is shown at the next display refresh
"$probe" grab "$window" "$work/window.png" || fail "cannot grab the window"
xdotool key --window "$window" x  # shot 0006 is the screen as it stood when x was taken
wait_for 'grep -q "character 120" "$work/run1.txt"' || fail "the program did not read x"
[ -f "$work/run1/0006.png" ] && [ ! -f "$work/run1/0007.png" ] || fail "not one shot per key read"
"$probe" same "$work/window.png" "$work/run1/0006.png" || fail "the window does not show the program's screen"
wmctrl -c KEYS || fail "wmctrl cannot ask to close"
finish
[ "$code" = 0 ] || fail "closing the window ended with code $code"
[ -f "$work/run1/final.png" ] || fail "no final.png after closing"

# Hotkeys never reach the program: Alt+S saves the screen in the current
# folder, Alt+P pauses (a key typed meanwhile is read only after resuming).
start run2
xdotool key --window "$window" alt+s
wait_for 'grep -q "^saved keys-0001.png$" "$work/run2.txt"' || fail "Alt+S did not save the screen"
[ -s "$work/keys-0001.png" ] || fail "no keys-0001.png in the current folder"
xdotool key --window "$window" alt+p q
sleep 0.5
grep -q "character 113" "$work/run2.txt" && fail "a key was read while paused"
xdotool key --window "$window" alt+p
wait_for 'grep -q "character 113" "$work/run2.txt"' || fail "the key typed while paused was lost"
# Escape ends the program by itself.
xdotool key --window "$window" Escape
finish
[ "$code" = 0 ] || fail "Escape ended with code $code"
[ "$(grep -c character "$work/run2.txt")" = 2 ] || fail "hotkeys reached the program: $(cat "$work/run2.txt")"
grep -q "character 27" "$work/run2.txt" || fail "Escape was not read"
echo "window test passed"
