#!/bin/bash
# test_window.sh - the real SDL window end to end, under Xvfb with openbox,
# checked from outside through the X server: keys typed with xdotool reach the
# program as the keyboard rules say; the window shows exactly the program's own
# --shots picture, at the default scale of the screen (1 on 1024 x 768, 2 on
# 1920 x 1080), never below 640 x 480 and never cropped, at 1 to 4 times with
# Alt+1..4, sharply fitted to 4:3 in full screen (1366 x 768) with --fit aspect
# and Alt+A; F11 toggles full screen, also out of one the window manager made;
# leaving full screen gives back a maximized window; the pointer hides; the
# window's icon is the turtle; pause shows in the title and on a label, dims
# the picture, silences the speaker and drops the keys typed meanwhile; Alt+S
# confirms in the title and on a label over the picture (also in full screen),
# and says why it failed there and once on stderr; Alt+V saves the same screen
# as an SVG picture, with the same confirmation; the help panel shows over
# the picture until a key, which the program does not get; Alt+M silences the
# audio stream (SDL's disk audio driver), Alt+- lowers it, and both say when
# there is no sound device; an idle program stops feeding the audio device; the
# window manager's close request ends the program with exit code 0 and
# completes final.png; Escape ends it; a killed X server, or the window
# destroyed by another program, ends it at once with exit code 5, its files
# complete. If Xvfb or the window manager cannot start, the test fails.
# Usage: test_window.sh KEYS_PROGRAM WINDOW_PROBE TONE_PROGRAM WORK_DIR
set -u
keys=$1 probe=$2 tone=$3 work=$4
source "$(dirname "$0")/../support/x_session.sh"

rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
# SDL and the X and D-Bus libraries keep a few allocations until exit: not ours.
export ASAN_OPTIONS=detect_leaks=0

start_x small 1024x768
start_x wide 1920x1080
start_x laptop 1366x768
start_x large 2600x2000
start_x doomed 1024x768

# Waits for the program to end; sets code.
finish() {
  wait_for '! kill -0 "$app" 2>/dev/null' || fail "the program did not end"
  wait "$app"
  code=$?
}
# Escape ends the program; sets code. The program closes its window on the key
# press, so xdotool cannot send the release there: release it in the server.
end_with_escape() {
  xdotool key --window "$window" Escape 2>/dev/null
  xdotool keyup Escape
  finish
}
size_of() { xdotool getwindowgeometry --shell "$window" | awk -F= '/WIDTH/ {w=$2} /HEIGHT/ {h=$2} END {print w "x" h}'; }
title_of() { xdotool getwindowname "$window"; }
has_size() { [ "$(size_of)" = "$1" ]; }
has_title() { [ "$(title_of)" = "$1" ]; }
grab() { "$probe" grab "$window" "$work/$1.png" || fail "cannot grab the window"; }
# The window shows the shot fitted into the rectangle X Y W H (of its own pixels).
shows_fitted() { "$probe" fitted "$work/$1.png" "$2" "$3" "$4" "$5" "$6" >"$work/fitted.log" 2>&1; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Moves the pointer over the window to X Y and sees it shown; on a machine so
# slow that a second has gone by, a hidden pointer is no fault.
shown_after_motion() {
  local moved state
  xdotool mousemove --window "$window" "$1" "$2"
  moved=$(now_ms)
  state=$("$probe" pointer)
  [ "$state" = shown ] || [ $(($(now_ms) - moved)) -ge 900 ]
}
read_lines() { grep -c "^character\|^0, extended" "$work/$1.txt"; }
# Alt+S: the screen as it stands, saved by the program in the current folder; sets saved to its name.
save_screen() {
  local out=$work/$1.txt before
  before=$(grep -c "^saved " "$out")
  xdotool key --window "$window" alt+s
  wait_for '[ "$(grep -c "^saved " "$out")" -gt "$before" ]' || fail "Alt+S did not save the screen"
  saved=$(sed -n 's/^saved //p' "$out" | tail -1)
  [ -s "$work/$saved" ] || fail "no $saved in the current folder"
}

# --- 1024 x 768: keys, the picture, size and full screen -----------------------
export DISPLAY=$small
open_window run1 KEYS "$keys" --mute --shots "$work/run1"
wait_for 'has_size 640x480' || fail "the default scale on 1024 x 768 is not 1: $(size_of)"
# A letter, an extended key that reads as O, a function key. The program prints
# each line after the read (and its shot) is complete.
xdotool key --window "$window" --delay 100 a End F1
expected="character 97 'a'
0, extended key: scan code 79
0, extended key: scan code 59"
wait_for '[ "$(cat "$work/run1.txt")" = "$expected" ]' || fail "the keys read differ: $(cat "$work/run1.txt")"
# The last line drawn is shown at the next refresh.
save_screen run1
screen=$work/$saved
wait_for 'grab window && "$probe" same "$work/window.png" "$screen" 2>/dev/null' ||
  fail "the window does not show the program's screen"
"$probe" icon "$window" "$work/icon.png" >"$work/icon.log" || fail "the window has no icon"
grep -qx 32x32 "$work/icon.log" || fail "the icon is not 32 x 32: $(cat "$work/icon.log")"
# The turtle's image pointing up: yellow tip and rear corners, light blue inside, transparent around.
for point in "16 2 255 255 85 255" "6 30 255 255 85 255" "26 30 255 255 85 255" "16 20 85 85 255 255" \
             "0 0 0 0 0 0" "31 31 0 0 0 0" "4 10 0 0 0 0"; do
  set -- $point
  [ "$("$probe" pixel "$work/icon.png" "$1" "$2")" = "$3 $4 $5 $6" ] || fail "icon pixel $1, $2 is not $3 $4 $5 $6"
done

# Never below 640 x 480, and a larger window centres the picture at a whole multiple.
xdotool windowsize "$window" 300 200
sleep 0.5
has_size 640x480 || fail "the window shrank below 640 x 480: $(size_of)"
xdotool windowsize "$window" 1000 700
wait_for 'has_size 1000x700' || fail "the window cannot be resized: $(size_of)"
wait_for 'grab resized && shows_fitted resized "$screen" 180 110 640 480' ||
  fail "a 1000 x 700 window does not centre the picture: $(cat "$work/fitted.log")"
# Alt+2 on a screen where 2 does not fit: the largest that does, and the title says so.
xdotool key --window "$window" alt+2
wait_for 'has_size 640x480' || fail "Alt+2 on 1024 x 768 did not give 640 x 480: $(size_of)"
wait_for 'has_title "KEYS - scale 1 (the largest that fits)"' || fail "Alt+2 did not show the scale: $(title_of)"

# F11 toggles full screen, and a window the window manager made full screen leaves it at the first press.
xdotool key --window "$window" F11
wait_for 'has_size 1024x768' || fail "F11 did not go full screen: $(size_of)"
# The pointer hides over the picture in full screen, and shows again over the black around it after motion.
xdotool mousemove --window "$window" 500 400
wait_for '[ "$("$probe" pointer)" = hidden ]' || fail "the pointer shows over the picture in full screen"
shown_after_motion 20 20 || fail "the pointer does not show after motion beside the picture"
xdotool key --window "$window" F11
wait_for 'has_size 640x480' || fail "F11 did not leave full screen: $(size_of)"
wmctrl -i -r "$window" -b add,fullscreen
wait_for 'has_size 1024x768' || fail "the window manager cannot make the window full screen"
xdotool key --window "$window" F11
wait_for 'has_size 640x480' || fail "F11 did not leave the window manager's full screen: $(size_of)"
# Full screen from a maximized window, and back: maximized again, at the
# maximized size; unmaximized, the size it had before.
is_maximized() { [ "$("$probe" maximized "$window")" = maximized ] && ! has_size 640x480; }
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
wait_for is_maximized || fail "the window manager cannot maximize the window: $(size_of)"
maximized_size=$(size_of)
xdotool key --window "$window" F11
wait_for 'has_size 1024x768' || fail "F11 did not go full screen from the maximized window: $(size_of)"
xdotool key --window "$window" F11
wait_for 'is_maximized && has_size "$maximized_size"' ||
  fail "leaving full screen did not give back the maximized window: $(size_of), $("$probe" maximized "$window")"
wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
wait_for 'has_size 640x480' || fail "unmaximized, the window is not back at 640 x 480: $(size_of)"
# In a window the pointer hides after a second without motion.
shown_after_motion 300 300 || fail "the pointer does not show after motion"
wait_for '[ "$("$probe" pointer)" = hidden ]' || fail "the pointer does not hide without motion"
[ "$(read_lines run1)" = 3 ] || fail "hotkeys reached the program: $(cat "$work/run1.txt")"

xdotool key --window "$window" x  # shot 0006 is the screen as it stood when x was taken
wait_for 'grep -q "character 120" "$work/run1.txt"' || fail "the program did not read x"
[ -f "$work/run1/0006.png" ] && [ ! -f "$work/run1/0007.png" ] || fail "not one shot per key read"
"$probe" same "$work/run1/0006.png" "$screen" || fail "the shot at the read is not the screen Alt+S saved"
wmctrl -c KEYS || fail "wmctrl cannot ask to close"
finish
[ "$code" = 0 ] || fail "closing the window ended with code $code"
[ -f "$work/run1/final.png" ] || fail "no final.png after closing"

# --- Hotkeys never reach the program -------------------------------------------
open_window run2 KEYS "$keys" --mute --shots "$work/run2"
# Alt+S confirms in the title for two seconds.
pressed=$(now_ms)
save_screen run2
screen=$work/$saved
wait_for 'has_title "KEYS - saved $saved"' || fail "the title does not confirm the save: $(title_of)"
# The news shows on a label over the top right corner of the picture too; the screen itself does not change.
label_area="320 0 320 32"
grab labelled
"$probe" differs-inside "$work/labelled.png" "$screen" $label_area || fail "no label of the news over the picture alone"
wait_for 'has_title KEYS' || fail "the confirmation stays in the title: $(title_of)"
[ $(($(now_ms) - pressed)) -ge 2000 ] || fail "the confirmation went in less than two seconds"
wait_for 'grab unlabelled && "$probe" same "$work/unlabelled.png" "$screen"' || fail "the news label stays"
# Alt+V saves the same screen as an SVG picture, with the same confirmation in
# the title and on the label.
xdotool key --window "$window" alt+v
wait_for 'grep -q "^saved .*\.svg$" "$work/run2.txt"' || fail "Alt+V did not save the screen"
svg=$(sed -n 's/^saved \(.*\.svg\)$/\1/p' "$work/run2.txt" | tail -1)
wait_for 'has_title "KEYS - saved $svg"' || fail "the title does not confirm the SVG: $(title_of)"
wait_for 'grab svg_labelled && "$probe" differs-inside "$work/svg_labelled.png" "$screen" $label_area' ||
  fail "no label of the SVG's news over the picture alone"
xmllint --noout "$work/$svg" || fail "$svg is not well-formed"
rsvg-convert -o "$work/svg.png" "$work/$svg" || fail "$svg cannot be rendered"
"$probe" same "$work/svg.png" "$screen" || fail "$svg does not show the screen Alt+S saved"
wait_for 'has_title KEYS' || fail "the SVG's confirmation stays in the title: $(title_of)"
wait_for 'grab unlabelled && "$probe" same "$work/unlabelled.png" "$screen"' || fail "the SVG's news label stays"
# Alt+P pauses: the title and the label say so, the picture dims (the screen
# itself does not change), and a key typed meanwhile is dropped.
xdotool key --window "$window" alt+p
wait_for 'has_title "KEYS - pause"' || fail "the title does not show the pause: $(title_of)"
wait_for 'grab paused && "$probe" half "$work/paused.png" "$screen" $label_area' || fail "the paused picture is not dimmed"
"$probe" half "$work/paused.png" "$screen" 2>/dev/null && fail "no label says pause"
xdotool key --window "$window" q
sleep 0.5
xdotool key --window "$window" alt+p
wait_for 'has_title KEYS' || fail "the title still shows the pause: $(title_of)"
xdotool key --window "$window" w
wait_for 'grep -q "character 119" "$work/run2.txt"' || fail "the key typed after resuming was not read"
grep -q "character 113" "$work/run2.txt" && fail "the key typed while paused was read"
wait_for 'grab resumed && ! "$probe" half "$work/resumed.png" "$screen" 2>/dev/null' || fail "the picture stays dim"
# Alt+H shows the help panel over the picture until the next key, which the program does not get.
save_screen run2
screen=$work/$saved
xdotool key --window "$window" alt+h
wait_for 'grab help && ! "$probe" same "$work/help.png" "$screen" 2>/dev/null' || fail "Alt+H shows no help panel"
xdotool key --window "$window" z
sleep 0.3
grep -q "character 122" "$work/run2.txt" && fail "the key that closed the help panel reached the program"
wait_for 'grab helped && "$probe" same "$work/helped.png" "$screen"' || fail "the help panel stays"
xdotool key --window "$window" y
wait_for 'grep -q "character 121" "$work/run2.txt"' || fail "the key after the help panel was not read"
# Escape ends the program by itself.
end_with_escape
[ "$code" = 0 ] || fail "Escape ended with code $code"
[ "$(read_lines run2)" = 3 ] || fail "hotkeys reached the program: $(cat "$work/run2.txt")"
grep -q "character 27" "$work/run2.txt" || fail "Escape was not read"

# --- A save that fails, and a --scale too large for the desktop -----------------
mkdir -p "$work/gone" && cd "$work/gone" || exit 1
open_window run3 KEYS "$keys" --mute --scale 3
cd "$work" && rmdir "$work/gone"
wait_for 'has_size 640x480' || fail "--scale 3 on 1024 x 768 was not lowered to 1: $(size_of)"
[ "$(grep -c -- "--scale 3" "$work/run3-err.txt")" = 1 ] || fail "no single warning about --scale 3"
xdotool key --window "$window" alt+s
reason="cannot save keys-0001.png: No such file or directory"  # the folder is gone, so nothing is taken
wait_for 'has_title "KEYS - $reason"' || fail "the title does not say why the save failed: $(title_of)"
[ "$(grep -c . "$work/run3-err.txt")" = 2 ] &&
  grep -qx "cannot write keys-0001.png: No such file or directory" "$work/run3-err.txt" ||
  fail "stderr does not tell the failed save once: $(cat "$work/run3-err.txt")"
end_with_escape

# --- 1920 x 1080: the default scale is 2 ---------------------------------------
export DISPLAY=$wide
open_window run4 KEYS "$keys" --mute
wait_for 'has_size 1280x960' || fail "the default scale on 1920 x 1080 is not 2: $(size_of)"
save_screen run4
wait_for 'grab scale2 && shows_fitted scale2 "$work/$saved" 0 0 1280 960' ||
  fail "scale 2 does not show the screen: $(cat "$work/fitted.log")"
end_with_escape

# --- 2600 x 2000: Alt+1..4 ------------------------------------------------------
export DISPLAY=$large
open_window run5 KEYS "$keys" --mute
save_screen run5
for scale in 1 2 3 4; do
  xdotool key --window "$window" "alt+$scale"
  wait_for "has_size $((640 * scale))x$((480 * scale))" || fail "Alt+$scale gave $(size_of)"
  wait_for "has_title 'KEYS - scale $scale'" || fail "Alt+$scale: the title says $(title_of)"
done
wait_for 'grab scale4 && shows_fitted scale4 "$work/$saved" 0 0 2560 1920' ||
  fail "scale 4 does not show the screen: $(cat "$work/fitted.log")"
end_with_escape

# --- 1366 x 768 full screen, --fit aspect: 4:3 and sharp; Alt+A ---------------
export DISPLAY=$laptop
open_window run6 KEYS "$keys" --mute --fullscreen --fit aspect
wait_for 'has_size 1366x768' || fail "--fullscreen is not full screen: $(size_of)"
save_screen run6
wait_for 'grab aspect && shows_fitted aspect "$work/$saved" 171 0 1024 768' ||
  fail "--fit aspect does not fit the screen sharply into 1024 x 768: $(cat "$work/fitted.log")"
xdotool key --window "$window" alt+a
wait_for 'has_title "KEYS - fit integer"' || fail "Alt+A did not switch to integer: $(title_of)"
# Full screen hides the title: the news shows over the picture (at 363, 144) alone.
wait_for 'grab full-labelled && "$probe" crop "$work/full-labelled.png" 363 144 640 480 "$work/full-picture.png" &&
  "$probe" differs-inside "$work/full-picture.png" "$work/$saved" $label_area' ||
  fail "no label of the news over the picture in full screen"
wait_for 'grab integer && shows_fitted integer "$work/$saved" 363 144 640 480' ||
  fail "integer in full screen does not centre the picture at scale 1: $(cat "$work/fitted.log")"
end_with_escape

# --- The speaker: Alt+M silences the audio stream, Alt+- lowers it -------------
export DISPLAY=$small
audio=$work/audio.raw
size() { stat -c %s "$audio" 2>/dev/null || echo 0; }
# The peak level of the stream from now on, over a fifth of a second, after two
# audio buffers (which may hold what played before).
peak_from_now() {
  local from=$(($(size) + 4096))
  wait_for "[ \$(size) -gt $((from + 17640)) ]" || fail "the audio stream stopped"
  "$probe" peak "$audio" "$from"
}
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$audio open_window run7 TONE "$tone"
loud=$(peak_from_now)
[ "$loud" -gt 1000 ] || fail "the tone is not in the audio stream (peak $loud)"
xdotool key --window "$window" alt+m
wait_for 'has_title "TONE - sound off"' || fail "Alt+M does not show the sound off: $(title_of)"
[ "$(peak_from_now)" = 0 ] || fail "Alt+M does not silence the audio stream"
xdotool key --window "$window" alt+m
wait_for 'has_title "TONE - sound on, volume 50"' || fail "Alt+M does not show the sound on: $(title_of)"
again=$(peak_from_now)
[ $((again * 100 / loud)) -ge 98 ] && [ $((again * 100 / loud)) -le 102 ] || fail "Alt+M does not bring the sound back: $loud to $again"
xdotool key --window "$window" alt+minus
wait_for 'has_title "TONE - volume 40"' || fail "Alt+- does not show the volume: $(title_of)"
lower=$(peak_from_now)
# From volume 50 to 40: four fifths of the level.
[ $((lower * 100 / loud)) -ge 78 ] && [ $((lower * 100 / loud)) -le 82 ] ||
  fail "Alt+- does not lower the level by a fifth: $loud to $lower"
# Alt+P silences the held tone (the audio thread may stop feeding the device
# meanwhile), and resuming sounds it again.
xdotool key --window "$window" alt+p
wait_for 'has_title "TONE - pause"' || fail "Alt+P does not show the pause: $(title_of)"
from=$(($(size) + 4096))
sleep 1.5
[ "$("$probe" peak "$audio" "$from")" = 0 ] || fail "the tone sounds on while paused"
xdotool key --window "$window" alt+p
wait_for 'has_title TONE' || fail "the title still shows the pause: $(title_of)"
resumed=$(peak_from_now)
[ $((resumed * 100 / lower)) -ge 98 ] && [ $((resumed * 100 / lower)) -le 102 ] ||
  fail "resuming does not sound the tone again: $lower to $resumed"
end_with_escape
[ "$(read_lines run7)" = 1 ] || fail "the sound hotkeys reached the program: $(cat "$work/run7.txt")"

# A program that sounds nothing stops feeding the audio device: the stream stops growing.
rm -f "$audio"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$audio open_window run8 KEYS "$keys"
wait_for '[ "$(size)" -gt 0 ]' || fail "the audio device was not opened"
wait_for 'before=$(size); sleep 0.5; [ "$(size)" = "$before" ]' || fail "the audio stream of a silent program grows on"
end_with_escape

# Without a sound device the sound hotkeys say so.
SDL_AUDIODRIVER=nonesuch open_window run9 KEYS "$keys"
wait_for 'grep -q "^no audio device" "$work/run9-err.txt"' || fail "no warning of the missing audio device"
xdotool key --window "$window" alt+m
wait_for 'has_title "KEYS - no sound device"' || fail "Alt+M without a sound device says: $(title_of)"
xdotool key --window "$window" alt+plus
sleep 0.2
has_title "KEYS - no sound device" || fail "Alt++ without a sound device says: $(title_of)"
end_with_escape

# --- The display lost: the X server killed, or the window destroyed --------------
# The program ends at once with exit code 5, its --shots and --wav files complete.
# A WAV is complete when its RIFF size is the file's size less 8.
wav_complete() {
  local riff
  riff=$(od -An -tu4 -j4 -N4 "$1" | tr -d ' ')
  [ -n "$riff" ] && [ "$riff" = $(($(stat -c %s "$1") - 8)) ]
}
ends_lost() {
  local run=$1
  finish
  [ "$code" = 5 ] || fail "$run: losing the display ended with code $code"
  [ -f "$work/$run/final.png" ] || fail "$run: no final.png"
  wav_complete "$work/$run.wav" || fail "$run: the WAV is not complete"
  grep -q "the program ends" "$work/$run-err.txt" || fail "$run: stderr does not say why the program ended"
}
open_window run10 KEYS "$keys" --shots "$work/run10" --wav "$work/run10.wav"
"$probe" destroy "$window" || fail "cannot destroy the window"
ends_lost run10
export DISPLAY=$doomed
open_window run11 KEYS "$keys" --shots "$work/run11" --wav "$work/run11.wav"
kill -9 "$doomed_server"
ends_lost run11
echo "window test passed"
