#!/usr/bin/env bash
# How wide the music sounds, measured with sox: for each exported track, the left/right
# correlation and the side level (L-R)/2 against the mid (L+R)/2, over the whole file.
#
#   scripts/stereo_levels.sh DIR        (DIR as written by `skywarden-sim --export-audio DIR`)
#
# Correlation = (mid^2 - side^2) / (left * right), all four as RMS: the same as the sample
# correlation of left and right, written in the figures sox gives.
set -euo pipefail
dir=${1:?usage: stereo_levels.sh DIR}
rms() {  # FILE REMIX -> linear RMS of that one channel
    sox "$1" -n remix "$2" stats 2>&1 | awk '/^RMS lev dB/ {printf "%.9g\n", 10 ^ ($4 / 20)}'
}
echo "| track | L/R correlation | side under mid, dB |"
echo "|---|---|---|"
for f in "$dir"/snd_music_*.wav; do
    l=$(rms "$f" 1) r=$(rms "$f" 2) m=$(rms "$f" 1v0.5,2v0.5) s=$(rms "$f" 1v0.5,2v-0.5)
    awk -v n="$(basename "$f" .wav)" -v l="$l" -v r="$r" -v m="$m" -v s="$s" 'BEGIN {
        printf "| `%s` | %.3f | %.1f |\n", n, (m * m - s * s) / (l * r), 20 * log(m / s) / log(10) }'
done
