#!/usr/bin/env bash
# Contact sheet of the game's look: stills of every area in play, a laser volley, a big
# explosion, a screen-wide explosion sweep and the screens drawn over live play, all taken
# with `skywarden-sim --screenshot` and tiled with ImageMagick's montage.
#
#   scripts/look_sheet.sh SIM OUT_DIR [LABEL]
#
# writes OUT_DIR/LABEL-*.png (one still a scene) and OUT_DIR/LABEL.png (the sheet at 1x).
set -euo pipefail
sim=${1:?usage: look_sheet.sh SIM OUT_DIR [LABEL]}
out=${2:?usage: look_sheet.sh SIM OUT_DIR [LABEL]}
label=${3:-look}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Fire from frame 110 (the ship is in play by then) and drift about so shots cross the field.
cat >"$tmp/fire.txt" <<'EOF'
110 down space
130 hold left 40
200 hold right 60
EOF
# Hold the lock-on button over the first wave, then let the volley go.
cat >"$tmp/volley.txt" <<'EOF'
300 down x
400 up x
EOF

shot() {  # NAME FRAME sim-args...
    local name=$1 frame=$2
    shift 2
    "$sim" --frames "$frame" --screenshot "$frame:$out/$label-$name.png" "$@" >/dev/null
}

for a in 1 2 3 4 5 6 7; do
    shot "area$a" 420 --room "rm_stage0$a" --input "$tmp/fire.txt"
done
shot bonus 420 --room rm_stage_bonus --input "$tmp/fire.txt"
shot caravan 420 --room rm_calavan --input "$tmp/fire.txt"
shot volley 408 --room rm_stage01 --input "$tmp/volley.txt"
shot explosion 150 --room rm_stage01 --spawn bomMgrLarge:120:0 --spawn bom:60:200 --spawn bom:180:260 \
    --spawn bom_s:90:300 --frames 150
shot sweep 140 --room rm_stage02 --spawn bomMgr03:0:0
shot continue 300 --room rm_stage01 --spawn gameover:0:8000 --set continue_cnt=3
shot game_over 120 --room rm_stage03 --input "$tmp/fire.txt" --spawn gameover:0:8000 --set continue_cnt=0
shot results_summary 90 --room rm_calavan_result --set score=123450
shot results_table 300 --room rm_calavan_result --set score=123450
shot caravan_over 200 --room rm_calavan --input "$tmp/fire.txt" --spawn gameover_calavan:0:8000

montage "$out/$label"-*.png -tile 8x -geometry +4+4 -background '#202028' \
    -font DejaVu-Sans -pointsize 11 -fill '#c8c8d0' -set label '%t' "$out/$label.png" 2>/dev/null ||
    montage "$out/$label"-*.png -tile 8x -geometry +4+4 -background '#202028' "$out/$label.png"
echo "$out/$label.png"
