#!/bin/bash
# gallery.sh - the README's pictures of the demo, taken headless and written
# into docs/images/: each chapter's screens at chosen key reads, and moments
# between reads (the robot's walk, the wave, the farewell's rounds) by waiting
# before the key or by --shot-at.
# Usage: docs/gallery.sh [BUILD_DIR]   (default: build, as made by `make build`)
set -eu
build=${1:-build}
demo=$build/tortdemo
[ -x "$demo" ] || { echo "missing $demo: build it first" >&2; exit 1; }
images=$(dirname "$0")/images
mkdir -p "$images"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

answers() { printf 'x%.0s' $(seq "$1"); }
# shoot NAME KEYS OPTION...: a headless run whose pictures go to $work/NAME.
shoot() {
  local name=$1 keys=$2
  shift 2
  "$demo" --headless --speed max --shots "$work/$name" --keys "$keys" "$@" >/dev/null
}
# keep NAME PICTURE TITLE: docs/images/TITLE.png is that picture of run NAME.
keep() { cp "$work/$1/$2.png" "$images/$3.png"; }

# The whole demo, the step-by-step chapter included: 106 key reads.
shoot whole "$(answers 53)O$(answers 52)" --seed 1 --svg "$work/whole-svg"
keep whole 0001 chapter1-title
keep whole 0009 chapter2-commands
keep whole 0010 chapter2-precision
keep whole 0015 chapter3-figures
keep whole 0022 chapter4-arcs
keep whole 0026 chapter4-butterfly
cp "$work/whole-svg/0026.svg" "$images/chapter4-butterfly.svg"
keep whole 0030 chapter5-theorem
keep whole 0036 chapter5-painted-petals
keep whole 0043 chapter6-rosette
keep whole 0053 chapter7-tree
keep whole 0054 chapter7-plant
keep whole 0090 chapter8-step

# The robot stopped 15 s into its walk; the wave stopped after 108 ellipses
# (headless, each look at the keyboard that finds nothing takes 1 ms).
shoot robot "$(answers 10){WAIT 15000}x" --seed 1
keep robot 0011 chapter2-robot
shoot wave "$(answers 50){WAIT 108}x" --seed 1
keep wave 0051 chapter6-wave

# The farewell's first round: the rising arc drawn twenty times slower than a
# PC of the time, then a rosette and rings of the bursts.
shoot arc "{WAIT 3000}x" --chapter 9 --seed 3 --speed 0.05 --shot-at 1600
keep arc at-1600 chapter9-farewell
shoot rosette "{WAIT 3000}x" --chapter 9 --seed 3 --shot-at 2200
keep rosette at-2200 chapter9-burst
shoot rings "{WAIT 3000}x" --chapter 9 --seed 4 --shot-at 2300
keep rings at-2300 chapter9-rings

# The workshop's examples, each drawn by its English program (the French ones draw the same).
for example in square star rosette tree butterfly theorem; do
  "$build/atelier" --headless --speed max --shots "$work/logo-$example" "$(dirname "$0")/../examples/logo/$example.logo" >/dev/null
  keep "logo-$example" final "logo-$example"
done
# The interactive workshop, typed in through key scripts (its history kept in $work).
workshop() {
  local name=$1 keys=$2
  shift 2
  XDG_STATE_HOME=$work "$build/atelier" --headless --speed max --shots "$work/$name" --keys "$keys" "$@" >/dev/null
}
workshop workshop-session 'POUR CARRE :C{ENTER}REPETE 4 [AV :C TD 90]{ENTER}FIN{ENTER}REPETE 12 [CARRE 80 TD 30]{ENTER}AIDE AV{ENTER}CAR{TAB}' --lang fr
keep workshop-session final workshop-session
tree='POUR ARBRE :L{ENTER}SI :L < 25 [STOP]{ENTER}AV :L TD 45{ENTER}ARBRE :L / 2{ENTER}TG 90{ENTER}ARBRE :L / 2{ENTER}TD 45 RE :L{ENTER}FIN{ENTER}LC RE 100 BC{ENTER}{F8}ARBRE 100{ENTER}'
# The last key read waits before the 19th turtle command of the tree.
workshop workshop-step "$tree$(printf ' %.0s' $(seq 18))" --lang fr
keep workshop-step "$(ls "$work/workshop-step" | grep -v final | sort | tail -1 | sed 's/\.png$//')" workshop-step
workshop workshop-lens 'CT{ENTER}LOUPE{ENTER}REPETE 360 [AV 1 TD 1]{ENTER}' --lang fr
keep workshop-lens final workshop-lens
workshop workshop-help '{F1}{ESC}' --lang en
keep workshop-help 0003 workshop-help
echo "pictures written to $images"
