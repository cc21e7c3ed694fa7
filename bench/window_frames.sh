#!/bin/bash
# window_frames.sh - what a person sees in the window at --speed period, from
# grabs of a real window under Xvfb taken as fast as the X server gives them
# (bench/tools/window_frames, a few milliseconds a grab), on a Release build:
#   the farewell: in how many of its rounds a grab shows the star, its fill or
#     the rising arc, which live for a few milliseconds between two waits
#     (target: at least half of the rounds)
#   the robot's walk: in how many grabs the turtle is missing from the room,
#     where it is taken off for each probe (target: none)
# Exits 1 when a target is missed.
# Usage: bench/window_frames.sh [BUILD_DIR] [ROUNDS]   (default: build, as made by `make bench`; 20 rounds)
set -u
build=${1:-build}
rounds=${2:-20}
demo=$build/tortdemo
grabber=$build/bench/window_frames
source "$(dirname "$0")/xvfb.sh"
needs "$demo" "$grabber"
start_xvfb 1024x768  # the window at scale 1

# Starts the demo with the options; sets app and window.
start() {
  "$demo" --speed period --mute --scale 1 "$@" >/dev/null 2>"$work/demo-err.txt" &
  app=$!
  pids+=($app)
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^TORTDEMO$' | head -1)
  [ -n "$window" ] || { echo "no window appeared: $(cat "$work/demo-err.txt")" >&2; exit 1; }
}
# Ends the demo and waits for its window to go, so that the next start finds its own.
stop() {
  kill -INT "$app"
  for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$app" 2>/dev/null
  wait "$app" 2>/dev/null
}
missed=0

# --- The farewell ----------------------------------------------------------------
# Its rounds are some 2 to 5 s apart; between two, the sky above the panel (rows
# 0 to 395) is empty for 800 ms at least. The star and the foot of the arc lie
# in rows 330 to 395, above the panel and below any burst: red (4) is the
# star's outline, white (15) the arc.
# Prints how many of the first ROUNDS rounds in the grabs show the star or the
# arc, and how many rounds began there (those begun after the first ROUNDS too).
count_rounds() {
  awk -v rounds="$rounds" '
    function at(box, colour) { return $(2 + 16 * box + colour) }
    {
      sky = 0
      for (c = 1; c < 16; ++c) sky += at(0, c)
      if (sky == 0) { if (empty_since == "") empty_since = $1; next }
      # A round starts after 500 ms of empty sky (the gaps inside a round are far shorter).
      if (empty_since != "" && $1 - empty_since >= 500) { ++n; star[n] = 0 }
      empty_since = ""
      if (n > 0 && at(1, 4) + at(1, 15) > 0) star[n] = 1
    }
    END { for (i = 1; i <= n && i <= rounds; ++i) seen += star[i]; print seen + 0, n + 0 }' "$work/farewell.txt"
}
start --chapter 9 --seed 7
: >"$work/farewell.txt"
# In runs of 10 s, until the round after the last counted one has begun (so
# that every counted round is whole), for 8 s a round at most.
for _ in $(seq $((rounds * 8 / 10))); do
  "$grabber" "$window" 10 0,0,640,396 0,330,640,66 >>"$work/farewell.txt" || exit 1
  read -r seen begun < <(count_rounds)
  [ "$begun" -gt "$rounds" ] && break
done
stop
total=$((begun < rounds ? begun : rounds))
echo "farewell at --speed period: the star or the arc seen in $seen of $total rounds (target: at least half)"
[ "$total" -ge "$rounds" ] || { echo "only $total rounds in the grabs instead of $rounds" >&2; missed=1; }
[ $((2 * seen)) -ge "$total" ] || missed=1

# --- The robot's walk --------------------------------------------------------------
# The walk starts after the tenth key read (its shot): the title screen and the
# chapter's nine prompts, answered by the script. The room is the turtle window
# (127, 92)-(510, 322), black (0) with red (4) obstacles: any other colour there
# is the turtle.
start --keys "$(printf 'x%.0s' $(seq 10))" --shots "$work/walk"
for _ in $(seq 600); do [ -f "$work/walk/0010.png" ] && break; sleep 0.1; done
[ -f "$work/walk/0010.png" ] || { echo "the demo did not reach the robot's walk" >&2; exit 1; }
sleep 0.5
"$grabber" "$window" 10 127,92,384,231 >"$work/walk.txt" || exit 1
stop
read -r missing grabs < <(awk '{ t = 0; for (c = 1; c < 16; ++c) if (c != 4) t += $(2 + c); if (t == 0) ++m }
  END { print m + 0, NR }' "$work/walk.txt")
echo "robot's walk at --speed period: the turtle missing in $missing of $grabs grabs over 10 s (target: none)"
[ "$grabs" -gt 0 ] && [ "$missing" = 0 ] || missed=1
exit $missed
