#!/usr/bin/env bash
# Levels of the game's sound, measured with sox: every asset as exported, and two recorded
# runs of the real game (a minute of area 1 under fire, and the busiest moment: chains of
# explosions over the whole screen, the alarm, shots and volleys over the area track).
#
#   scripts/sound_levels.sh SIM OUT_DIR
#
# prints one markdown table row a file: name | seconds | peak dBFS | RMS dBFS | DC offset.
set -euo pipefail
sim=${1:?usage: sound_levels.sh SIM OUT_DIR}
out=${2:?usage: sound_levels.sh SIM OUT_DIR}
mkdir -p "$out"
"$sim" --export-audio "$out" >/dev/null

cat >"$out/play.txt" <<'EOF'
110 down space
130 hold left 40
200 down x
260 up x
280 hold right 60
400 down x
470 up x
600 hold left 50
700 down x
760 up x
900 hold right 80
1100 down x
1160 up x
EOF
# The sim reports the mix's peak before the limiter on stderr (where the sim can tell it).
bus_peak() { sed -n 's/.*before the limiter //p'; }
peak_area1=$("$sim" --room rm_stage01 --input "$out/play.txt" --frames 3600 \
    --record-audio "$out/run_area1.wav" 2>&1 >/dev/null | bus_peak)
peak_busiest=$("$sim" --room rm_stage01 --input "$out/play.txt" --frames 330 --spawn bomMgrLarge:120:8000 \
    --spawn bomMgr03:0:0 --spawn warning:0:8000 --spawn bomMgr02:60:8100 \
    --record-audio "$out/run_busiest.wav" 2>&1 >/dev/null | bus_peak)

row() {  # FILE [sox trim args]
    local f=$1
    shift
    sox "$f" -n "$@" stats 2>&1 | awk -v n="$(basename "$f" .wav)" '
        /^DC offset/ {dc=$3} /^Pk lev dB/ {pk=$4} /^RMS lev dB/ {rms=$4} /^Length s/ {len=$3}
        END {printf "| `%s` | %6.2f | %6.1f | %6.1f | %8.5f |\n", n, len, pk, rms, dc}'
}
echo "| sound | s | peak dBFS | RMS dBFS | DC |"
echo "|---|---|---|---|---|"
for f in "$out"/snd_*.wav "$out"/run_*.wav; do row "$f"; done
# The busiest stretch alone: from the music's start (frame 60) to the end of the sweep.
row "$out/run_busiest.wav" trim 1.0 3.5 | sed 's/run_busiest/run_busiest 1.0-4.5 s/'
echo
echo "Mix peak before the limiter (it works above 0.8): run_area1 ${peak_area1:-?}, run_busiest ${peak_busiest:-?}"

# The tracks' balance by octave band (RMS dBFS of the first 60 s through each band), and the
# loudness range: the spread between the quietest and loudest 2-second stretch.
echo
echo "| track | 63 | 125 | 250 | 500 | 1k | 2k | 4k | 8k | quietest 2 s | loudest 2 s |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for f in "$out"/snd_music_*.wav; do
    line="| \`$(basename "$f" .wav)\` |"
    for lo in 63 125 250 500 1000 2000 4000 8000; do
        v=$(sox "$f" -n trim 0 60 sinc "$lo-$((lo * 2))" stats 2>&1 | awk '/^RMS lev dB/ {print $4}')
        line="$line $v |"
    done
    len=$(sox --i -D "$f")
    lo_db=0 hi_db=-200
    lo_db=$(for t in $(seq 0 2 "${len%.*}"); do
        sox "$f" -n trim "$t" 2 stats 2>&1 | awk '/^RMS lev dB/ {print $4}'
    done | sort -g | sed -n '1p;$p' | tr '\n' ' ')
    echo "$line ${lo_db% } |" | sed 's/ \([-0-9.]*\) \([-0-9.]*\) |$/ \1 | \2 |/'
done
