#!/bin/bash
# test_workshop_window.sh - the workshop in the real window under Xvfb with
# openbox: commands typed with xdotool, editing and history keys included, give
# the same screen as the same keys headless (--keys); Escape stops a long
# program and the drawing stays; Ctrl+Z after a hundred commands gives the
# screen of the first ninety-nine; --watch runs its file again once it is
# saved. If Xvfb or the window manager cannot start, the test fails.
# Usage: test_workshop_window.sh ATELIER WORK_DIR
set -u
atelier=$1 work=$2
source "$(dirname "$0")/../support/x_session.sh"

rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
export ASAN_OPTIONS=detect_leaks=0  # SDL and the X libraries keep a few allocations until exit
export XDG_STATE_HOME=$work/state   # the history of these sessions only

start_x screen 1024x768
export DISPLAY=$screen

# Opens atelier in the window with these options (output in RUN.txt); sets app and window.
open_atelier() {
  local run=$1
  shift
  open_window "$run" ATELIER "$atelier" --lang fr --mute "$@"
}
# Opens the workshop in the window (pictures in RUN/).
start() {
  local run=$1
  open_atelier "$run" --shots "$work/$run"
  # Keys count once the workshop has greeted, just before its first key read.
  wait_for 'grep -q "^Tapez une commande" "$work/$run.txt"' || fail "$run: the workshop does not greet"
}
# Types text, then presses keys (xdotool key names), each 30 ms apart.
type_text() { xdotool type --delay 30 --window "$window" "$1"; }
press() { xdotool key --delay 30 --window "$window" "$@"; }
# Leaves the workshop (QUITTE) and waits for the program's end.
quit() {
  type_text "QUITTE"
  press Return 2>/dev/null  # the release finds the window gone
  wait_for '! kill -0 "$app" 2>/dev/null' || fail "$1: the workshop did not end"
  # The window closed on the key press: its release goes to the server, or Return would repeat.
  xdotool keyup Return
  wait "$app" || fail "$1: exit code $?"
}
# The same keys headless; NAME/final.png.
headless() {
  local run=$1 keys=$2
  "$atelier" --lang fr --headless --speed max --shots "$work/$run" --keys "$keys" >"$work/$run.txt" 2>&1 ||
    fail "$run: headless run failed"
}
same() { cmp -s "$work/$1/final.png" "$work/$2/final.png" || fail "$1 and $2 end on different screens"; }

# Editing keys and completion.
start edit
type_text "A 50"; press Home Right; type_text "V"; press Return
type_text "D 45"; press Home; type_text "T"; press End Return
type_text "AVXY 30"; press Left Left Left Left BackSpace Home Right Right Delete Return
type_text "REPE"; press Tab; type_text "T"; press Tab; type_text "3 [AV 15 TD 120]"; press Return
type_text "AV 100"; press Escape; type_text "TG 20"; press Return
quit edit
headless edit-headless 'A 50{HOME}{RIGHT}V{ENTER}D 45{HOME}T{END}{ENTER}AVXY 30{LEFT}{LEFT}{LEFT}{LEFT}{BS}{HOME}{RIGHT}{RIGHT}{DEL}{ENTER}REPE{TAB}T{TAB}3 [AV 15 TD 120]{ENTER}AV 100{ESC}TG 20{ENTER}QUITTE{ENTER}'
same edit edit-headless

# The history of the session before: Up brings its lines back.
start history
press Up Up Up Return
quit history
grep -q '^? REPETE 3 \[AV 15 TD 120\]$' "$work/history.txt" || fail "Up did not bring the history back"

# Escape stops a long program; the drawing stays and the command line answers.
start escape
type_text "REPETE 100000 [AV 1 TD 1]"; press Return
sleep 1
press Escape
wait_for 'grep -q "Arrêté (Échap)." "$work/escape.txt"' || fail "Escape did not stop the program"
type_text "ECRIS 6 * 7"; press Return
wait_for 'grep -q "^42$" "$work/escape.txt"' || fail "the command line does not answer after Escape"
quit escape
[ "$(grep -c 'Arrêté' "$work/escape.txt")" = 1 ] || fail "stopped more than once"

# Ctrl+Z after a hundred commands: the screen of the first ninety-nine.
commands() { for i in $(seq "$1"); do printf 'AV %d TD %d{ENTER}' $((3 + i % 7)) $((i * 37 % 360)); done; }
start undo
for i in $(seq 100); do type_text "AV $((3 + i % 7)) TD $((i * 37 % 360))"; press Return; done
press ctrl+z
type_text "CT"; press Return
quit undo
# The same keys headless (→ is the code page's glyph of Ctrl+Z's byte), whose
# undo the headless tests compare with the first ninety-nine commands.
headless undo-headless "$(commands 100)→CT{ENTER}QUITTE{ENTER}"
grep -q '^? AV 5 TD 100$' "$work/undo.txt" || fail "the hundredth command was not typed"
same undo undo-headless
# --watch runs the file, and again each time it is saved, until Escape.
printf 'ECRIS "premier\nAV 40\n' >"$work/watched.logo"
open_atelier watch --watch "$work/watched.logo"
wait_for 'grep -q "^premier$" "$work/watch.txt"' || fail "--watch did not run the file"
printf 'ECRIS "second\nREPETE 5 [AV 60 TD 144]\n' >"$work/watched.logo.new"
mv "$work/watched.logo.new" "$work/watched.logo"
wait_for 'grep -q "^second$" "$work/watch.txt"' || fail "--watch did not run the file again once it was saved"
press Escape
wait_for '! kill -0 "$app" 2>/dev/null' || fail "Escape did not end --watch"
wait "$app" || fail "--watch: exit code $?"
[ "$(grep -c '^premier$' "$work/watch.txt")" = 1 ] || fail "--watch ran the file again before it was saved"

echo "the workshop's window: editing, history, Escape, undo and --watch as they should"
