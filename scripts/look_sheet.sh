#!/usr/bin/env bash
# Contact sheet of the game's look: stills of every area in play, a laser volley, a big
# explosion, a screen-wide explosion sweep and the screens drawn over live play, all taken
# with `skywarden-sim --screenshot` and tiled with ImageMagick's montage.
#
#   scripts/look_sheet.sh SIM OUT_DIR [LABEL [OTHER_LABEL]]
#
# writes OUT_DIR/stills/LABEL-*.png (one still a scene) and OUT_DIR/LABEL.png (the sheet at
# 1x). Given OTHER_LABEL, whose stills are already there, it also writes
# OUT_DIR/OTHER_LABEL-LABEL.png: each scene of the two side by side.
set -euo pipefail
sim=${1:?usage: look_sheet.sh SIM OUT_DIR [LABEL [OTHER_LABEL]]}
out=${2:?usage: look_sheet.sh SIM OUT_DIR [LABEL [OTHER_LABEL]]}
label=${3:-look}
other=${4:-}
stills="$out/stills"
mkdir -p "$stills"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Fire from frame 110 (the ship is in play by then) and drift about so shots cross the field.
cat >"$tmp/fire.txt" <<'EOF'
110 down space
130 hold left 30
200 hold right 30
EOF
# Fire held: the sight locks onto the first wave as the ship drops to meet it; letting go
# sends the volley.
cat >"$tmp/volley.txt" <<'EOF'
110 down space
340 hold down 13
425 up space
EOF

shot() {  # NAME FRAME sim-args...
    local name=$1 frame=$2
    shift 2
    "$sim" --frames "$frame" --screenshot "$frame:$stills/$label-$name.png" "$@" >/dev/null 2>&1
}

for a in 1 2 3 4 5 6 7; do
    shot "area$a" 420 --room "rm_stage0$a" --input "$tmp/fire.txt"
done
shot bonus 420 --room rm_stage_bonus --input "$tmp/fire.txt"
shot caravan 420 --room rm_calavan --input "$tmp/fire.txt"
shot volley 442 --room rm_stage01 --input "$tmp/volley.txt"
shot volley_hits 462 --room rm_stage01 --input "$tmp/volley.txt"
shot explosion 150 --room rm_stage01 --spawn bomMgrLarge:120:0 --spawn bom:60:200 --spawn bom:180:260 \
    --spawn bom_s:90:300 --frames 150
# A boss's fall: the sweep over the whole view, the centre chain and a long chain on the wreck.
shot boss_fall 140 --room rm_stage02 --spawn bomMgr03:0:0 --spawn bomMgrLarge:120:0 --spawn bomMgr02:180:7700
shot continue 300 --room rm_stage01 --spawn gameover:0:8000 --set continue_cnt=3
shot game_over 120 --room rm_stage03 --input "$tmp/fire.txt" --spawn gameover:0:8000 --set continue_cnt=0
shot results_summary 90 --room rm_calavan_result --set score=123450
shot results_table 300 --room rm_calavan_result --set score=123450
shot caravan_over 200 --room rm_calavan --input "$tmp/fire.txt" --spawn gameover_calavan:0:8000

sheet() {  # OUT_FILE COLUMNS STILLS...
    local file=$1 cols=$2
    shift 2
    montage "$@" -tile "${cols}x" -geometry +4+4 -background '#202028' -pointsize 11 -fill '#c8c8d0' \
        -set label '%t' "$file" 2>/dev/null || montage "$@" -tile "${cols}x" -geometry +4+4 -background '#202028' "$file"
}
sheet "$out/$label.png" 9 "$stills/$label"-*.png
echo "$out/$label.png"
if [[ -n "$other" ]]; then
    pairs=()
    for f in "$stills/$label"-*.png; do
        scene=${f#"$stills/$label-"}
        [[ -f "$stills/$other-$scene" ]] && pairs+=("$stills/$other-$scene" "$f")
    done
    sheet "$out/$other-$label.png" 6 "${pairs[@]}"
    echo "$out/$other-$label.png"
fi
