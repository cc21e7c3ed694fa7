# x_session.sh - sourced by the window tests, after setting work (their folder):
# the processes they start, ended on exit; fail, which shows the run's output;
# wait_for; open_window, a program's window found and focused; and start_x, an
# X server with a window manager. Waits hold on a
# machine with every core busy and end as soon as their condition holds.
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done; wait 2>/dev/null; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; for f in "$work"/*.txt "$work"/*.log; do echo "--- $f" >&2; cat "$f" >&2; done; exit 1; }
# Polls a condition (a shell command) for up to 30 s.
wait_for() { for _ in $(seq 300); do eval "$1" && return 0; sleep 0.1; done; return 1; }

# Starts PROGRAM with the options on the display (exported); sets app (its pid)
# and window (its X window, focused), whose title is TITLE. Output goes to
# RUN.txt and RUN-err.txt.
open_window() {
  local run=$1 title=$2 program=$3
  shift 3
  "$program" "$@" >"$work/$run.txt" 2>"$work/$run-err.txt" &
  app=$!
  pids+=($app)
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -1)
  [ -n "$window" ] || fail "no window appeared for $run"
  xdotool windowactivate --sync "$window" || fail "cannot focus the window of $run"
}

# Starts an X server of the size WxH with a window manager; sets the variable
# NAME to its DISPLAY, and NAME_server to the server's pid.
start_x() {
  local name=$1 size=$2
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/$name.display" 2>"$work/xvfb-$name.log" &
  pids+=($!)
  printf -v "${name}_server" '%s' "$!"
  wait_for '[ -s "$work/$name.display" ]' || fail "Xvfb cannot start at $size"
  printf -v "$name" ':%s' "$(head -1 "$work/$name.display")"
  DISPLAY=${!name} wait_for 'xdotool getdisplaygeometry >/dev/null 2>&1' || fail "Xvfb at $size takes no clients"
  # The window manager, started again should it end before it is up (as it
  # may on a machine with every core busy); it is up once it answers wmctrl.
  local manager
  for _ in 1 2 3; do
    DISPLAY=${!name} openbox >>"$work/openbox-$name.log" 2>&1 &
    manager=$!
    pids+=($manager)
    DISPLAY=${!name} wait_for 'wmctrl -m >/dev/null 2>&1 || ! kill -0 "$manager" 2>/dev/null'
    DISPLAY=${!name} wmctrl -m >/dev/null 2>&1 && return 0
    kill -0 "$manager" 2>/dev/null && fail "openbox does not answer at $size"
    wait "$manager"
    echo "openbox ended with code $? before it was up" >>"$work/openbox-$name.log"
  done
  fail "openbox cannot start at $size"
}
