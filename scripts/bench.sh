#!/usr/bin/env bash
# Measures the figures of docs/PERFORMANCE.md on this machine and prints them as Markdown:
# the sim's speed and worst frame in every area, the bullet benchmark, and the window under
# Xvfb (processor share, memory, start-up) per renderer.
#   scripts/bench.sh [BUILD_DIR]        (default: build; the build must be a Release or
#                                        RelWithDebInfo one for figures worth comparing)
set -euo pipefail

if [[ "${1:-}" == "--measure-window" ]]; then
    # Inside xvfb-run: one window run, sampled from /proc until it quits.
    shift
    game=$1 renderer=$2 fire=$3 save=$4 room=${5:-rm_stage01}
    start=$(date +%s.%N)
    "$game" --renderer "$renderer" --room "$room" --input "$fire" --frames 1200 --save-dir "$save" \
        >"$save/summary.txt" 2>"$save/stderr.txt" &
    pid=$!
    ticks=0 hwm=0 rss=0
    while kill -0 "$pid" 2>/dev/null; do
        if stat=$(cat "/proc/$pid/stat" 2>/dev/null) && status=$(cat "/proc/$pid/status" 2>/dev/null); then
            # utime, stime, and the children's (the OpenGL question asked apart) after the name.
            read -r -a f <<<"${stat##*) }"
            ticks=$((f[11] + f[12] + f[13] + f[14]))
            now=$(awk '/^VmHWM/ {print $2}' <<<"$status")
            rss_now=$(awk '/^VmRSS/ {print $2}' <<<"$status")
            # A process on its way out has no memory figures left; memory in play is taken up to
            # 18 s into the 20 s run, before the window lets its atlas pages go as it closes.
            [[ -n $now ]] && hwm=$now
            [[ -n $rss_now ]] && awk -v s="$start" -v n="$(date +%s.%N)" 'BEGIN { exit !(n - s < 18) }' &&
                rss=$rss_now
        fi
        sleep 0.2
    done
    wait "$pid"
    end=$(date +%s.%N)
    awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" -v s="$start" -v e="$end" -v m="$hwm" -v q="$rss" -v r="$renderer" \
        -v room="$room" \
        'BEGIN { printf "| %s | %s | %.1f %% | %.1f s | %.1f MB | %.1f MB |", room, r, 100 * t / hz / (e - s), e - s,
                 q / 1024, m / 1024 }'
    first=$(sed -n 's/.*first frame \([0-9.]*\) ms.*/\1/p' "$save/summary.txt")
    name=$(sed -n 's/^renderer \([^,]*\),.*/\1/p' "$save/summary.txt")
    present=$(sed -n 's/^present: mean \([0-9.]*\) ms, worst \([0-9.]*\) ms.*/\1 \/ \2 ms/p' "$save/summary.txt")
    draw=$(sed -n 's/^draw: mean \([0-9.]*\) ms, worst \([0-9.]*\) ms.*/\1 \/ \2 ms/p' "$save/summary.txt")
    echo " $name | $first ms | $draw | $present |"
    exit 0
fi

cd "$(dirname "$0")/.."
build=${1:-build}
sim=$build/src/app/skywarden-sim
game=$build/src/app/skywarden
[[ -x $sim && -x $game ]] || { echo "bench.sh: build first (no $sim or $game)" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '# fire held from the first frame\n1 down z\n' >"$tmp/fire.txt"

echo "## Machine"
echo
echo "- $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) threads; $(free -g | awk '/^Mem/ {print $2}') GB"
echo "- $(uname -sr); load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "- $(sdl2-config --version 2>/dev/null | sed 's/^/SDL /'), build: $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")"
echo

echo "## The sim, fire held, 60 s of play per area (seed 1)"
echo
echo "| room | × real time | mean frame | worst frame |"
echo "|---|---|---|---|"
for room in rm_stage01 rm_stage02 rm_stage03 rm_stage04 rm_stage05 rm_stage06 rm_stage07 rm_stage_bonus rm_calavan; do
    line=$("$sim" --room "$room" --frames 3600 --input "$tmp/fire.txt" --timing | tail -1)
    python3 - "$room" "$line" <<'PY'
import json, sys
t = json.loads(sys.argv[2])["timing"]
print(f"| {sys.argv[1]} | {t['real_time_multiple']:.0f} | {t['mean_frame_ms']:.3f} ms | {t['worst_frame_ms']:.3f} ms |")
PY
done
echo

if [[ -x $build/bench/bench_bullets ]]; then
    echo "## Bullets: one frame with N enemy bullets in play"
    echo
    echo '```'
    "$build/bench/bench_bullets" --benchmark_min_time=0.5 2>/dev/null | grep -E "^BM_|Big|RMS"
    echo '```'
    echo
fi

if command -v xvfb-run >/dev/null; then
    echo "## The window under Xvfb (1920 × 1080), fire held, 1200 frames (20 s)"
    echo
    echo "| room | renderer asked | processor (one core) | run | memory in play | peak memory | renderer | first frame | draw mean / worst | present mean / worst |"
    echo "|---|---|---|---|---|---|---|---|---|---|"
    # Area 1 with every renderer; area 5, the ground with the most tiles, with the default.
    for run in "rm_stage01 auto" "rm_stage01 software" "rm_stage01 gpu" "rm_stage05 auto"; do
        read -r room renderer <<<"$run"
        save=$tmp/save-$room-$renderer
        mkdir -p "$save"
        SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" --measure-window "$game" "$renderer" \
            "$tmp/fire.txt" "$save" "$room"
    done
    echo
fi
