#!/usr/bin/env bash
# Writes the README's pictures into docs/screenshots/: the game at twice its size, as a 480 x 800
# window shows it, played by the autopilot (the same seed always gives the same pictures).
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
sim="${1:-build}/src/app/skywarden-sim"
[ -x "$sim" ] || { echo "screenshots.sh: build the game first ($sim is missing)" >&2; exit 1; }
out=docs/screenshots
mkdir -p "$out"
# A homing laser volley in area 1, the ring boss of area 6 and the winged gunship of area 7.
"$sim" --room rm_stage01 --pilot --frames 600 --window-shot "600:480x800:$out/volley.png" >/dev/null
"$sim" --room rm_stage06 --pilot --frames 2550 --window-shot "2550:480x800:$out/ring_boss.png" >/dev/null
"$sim" --room rm_stage07 --pilot --frames 4500 --window-shot "4500:480x800:$out/gunship.png" >/dev/null
# The options over the title, at the view's own size and at twice it.
"$sim" --frames 240 --input docs/examples/options.txt --screenshot "240:$out/options.png" \
    --window-shot "240:480x800:$out/options_2x.png" >/dev/null
ls "$out"
