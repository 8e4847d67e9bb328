#!/usr/bin/env bash
# Writes docs/examples/full_run.txt, the input of a whole arcade run: from the boot through the
# title (ARCADE, EASY, AREA1), all seven areas with the fire held and the ship weaving, to the
# ending, whose results table it opens once the RESULT button is up.
# Usage: scripts/make-full-run.sh LAST_PLAY_FRAME RESULT_FRAME > docs/examples/full_run.txt
set -euo pipefail
last=${1:?usage: make-full-run.sh LAST_PLAY_FRAME RESULT_FRAME}
result=${2:?usage: make-full-run.sh LAST_PLAY_FRAME RESULT_FRAME}
cat <<HEADER
# A whole arcade run, from the boot to the ending's top ten (written by scripts/make-full-run.sh):
#   skywarden-sim --input docs/examples/full_run.txt --set lives_setting=250 --frames $((result + 120)) \\
#       --dump-every 1000
# Space skips the banner; ARCADE, then up to EASY, then AREA1. The fire is held from then on
# and the ship weaves the same figure all run long: down to the bottom of the view, up to
# about two fifths of the way, left, right and back, a short dip and a small weave, so that
# its shots and its sight sweep the bosses' stations. With 250 ships per credit (lives_setting)
# it reaches the ending without a continue; the fire is let go when the RESULT button is up and
# a press of space opens the arcade top ten with the run's score in it. (With more than 99
# ships the footer's two digits show 00.) As written for this build: area 2 from about frame
# 9000, area 3 15200, area 4 27900, area 5 35200, area 6 42200, area 7 47800, the ending
# 59400, its RESULT button at $((result - 80)) and the top ten from about $((result + 60));
# about 5 seconds in the sim.
1 tap space
120 tap space
170 tap up
180 tap space
240 tap space
300 down space
HEADER
f=400
while [ "$f" -lt "$last" ]; do
  for move in "down 45" "up 36" "left 14" "right 28" "left 14" "down 12" "left 10" "right 20" "left 10"; do
    set -- $move
    echo "$f hold $1 $2"
    f=$((f + $2 + 2))
  done
done
echo "$result up space"
echo "$((result + 30)) tap space"
