# xvfb.sh - what the scripts of the window figures share, sourced after they
# set build: a check of the programs they run, a work folder ($work) removed at
# the end together with the processes they started (pids), and an X server.
#   needs PROGRAM...   exits 1 unless each one is built
#   start_xvfb WxH     starts Xvfb at that size, without a window manager (a
#                      window is its picture alone), and exports DISPLAY
needs() {
  for program in "$@"; do
    [ -x "$program" ] || { echo "missing $program: build it first (cmake --build $build)" >&2; exit 1; }
  done
}
work=$(mktemp -d)
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb cannot start" >&2; exit 1; }
  export DISPLAY=":$(head -1 "$work/display")"
}
