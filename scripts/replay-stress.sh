#!/usr/bin/env bash
# Copies of the game on one save folder, all at once, and copies killed at any moment: afterwards
# every rank of the arcade table that has a replay must have its own entry's (the file's
# entry_score is the rank's score), every kept replay must verify, and nothing half written may
# stay. The test suite runs a short form of this (ReplayShelf.CopiesOnOneFolder...).
#   scripts/replay-stress.sh [BUILD_DIR] [COPIES] [ROUNDS] [KILLS]     (default: build 8 20 200)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
copies=${2:-8}
rounds=${3:-20}
kills=${4:-200}
sim="$build/src/app/skywarden-sim"
[[ -x "$sim" ]] || { echo "replay-stress: no $sim (build first)" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '[common]\nlives_setting=1\ncontinue_setting=1\n' > "$dir/save.ini"
# 8000 frames: the one ship is lost and the game over's countdown has run out well before.
frames=8000

# A flight into area 1, firing from frame 380 until the one ship is lost: straight on (55 points,
# so many entries tie), or with a sidestep that differs with $1 (0 to a thousand points).
write_input() {
    local n=$1 side=left
    (( n % 2 )) && side=right
    printf '1 tap space\n120 tap space\n180 tap space\n240 tap space\n380 down space\n'
    (( n % 3 == 0 )) || printf '%d down %s\n%d up %s\n' $((390 + n)) $side $((400 + n + n % 50)) $side
}
for n in $(seq 0 63); do write_input $((n * 37 % 301)) > "$dir/input$n.txt"; done

copy() {  # $1: which input and seed
    # exec: the background job is the game itself, so a kill reaches it.
    exec "$sim" --save-dir "$dir" --input "$dir/input$(($1 % 64)).txt" --frames $frames --seed $(($1 % 5 + 1)) > /dev/null 2>&1
}

score_at() {  # the arcade table's score at rank $1, as save.ini holds it
    local key=hi_score_arcade
    (($1 > 1)) && key=hi_score_arcade$1
    sed -n "s/^$key *= *\"\{0,1\}\([^\";]*\)\"\{0,1\}.*/\1/p" "$dir/save.ini" | head -1
}

# Sets: files (ranks with a replay), wrong (a replay of another entry), missing (an entry without
# one), strays (files not at a rank: half written, or not yet filed), and with "verify" also
# unverified (kept replays that do not verify).
check() {
    files=0 wrong=0 missing=0 strays=0 unverified=0
    for r in $(seq 1 10); do
        local score f
        score=$(score_at "$r")
        f=$dir/replays/$(printf 'arcade-%02d.swr' "$r")
        if [[ -f "$f" ]]; then
            files=$((files + 1))
            [[ "$(grep -a -o 'entry_score=[0-9.e+-]*' "$f" | head -1 | cut -d= -f2)" == "$score" ]] || wrong=$((wrong + 1))
            if [[ ${1:-} == verify ]] && ! "$sim" --replay "$f" --verify > /dev/null 2>&1; then
                unverified=$((unverified + 1))
            fi
        elif [[ -n "$score" && "$score" != 0 ]]; then
            missing=$((missing + 1))
        fi
    done
    [[ -d "$dir/replays" ]] && strays=$(find "$dir/replays" -type f ! -name 'arcade-[0-9][0-9].swr' | wc -l)
    return 0
}

started=$(date +%s.%N)
for round in $(seq 1 "$rounds"); do
    pids=()
    for c in $(seq 1 "$copies"); do
        copy $((round * copies + c)) &
        pids+=($!)
    done
    wait "${pids[@]}"
done
check verify
echo "copies: $copies x $rounds rounds in $(echo "$(date +%s.%N) - $started" | bc | cut -c1-5) s:" \
    "$files ranks with a replay, $missing without, $wrong of another entry, $unverified not verifying, $strays stray files"
ok=$((wrong == 0 && missing == 0 && unverified == 0 && strays == 0))

# Kills, from a fresh folder every 4 so that every run enters the table and stays there: the first
# of each 4 a copy alone, killed the moment save.ini holds its entry (the few milliseconds from a
# game over's table write to the end of its run are where a replay can be lost), the others a
# copy killed 50 to 450 ms after it starts while another plays. The shelf is looked at as each
# kill left it, and after each 4 once more when the next copy's start has put it right.
entered() {  # save.ini holds an arcade entry; read without a process of its own, to be quick
    local text=
    IFS= read -r -d '' text < "$dir/save.ini" || true
    [[ $text =~ hi_score_arcade[0-9]*\ *=\ *\"?[1-9] ]]
}
left_wrong=0 left_strays=0 left_missing=0 total_files=0 total_missing=0 total_wrong=0 total_unverified=0 total_strays=0
for k in $(seq 1 "$kills"); do
    if (( k % 4 == 1 )); then
        rm -rf "$dir/replays" "$dir/save.ini"
        printf '[common]\nlives_setting=1\ncontinue_setting=1\n' > "$dir/save.ini"
    fi
    copy $((64 * k)) &  # input 0: straight on, so its score enters
    victim=$!
    other=
    if (( k % 4 == 1 )); then
        while ! entered && kill -0 "$victim" 2> /dev/null; do :; done
    else
        copy $((k * 7 + 3)) &
        other=$!
        sleep "0.$(printf '%03d' $((50 + RANDOM % 400)))"
    fi
    kill -9 "$victim" 2> /dev/null || true
    wait "$victim" 2> /dev/null || true
    [[ -z "$other" ]] || wait "$other"
    check
    left_wrong=$((left_wrong + (wrong > 0)))
    left_strays=$((left_strays + (strays > 0)))
    left_missing=$((left_missing + (missing > 0)))
    if (( k % 4 == 0 || k == kills )); then
        (copy 1)
        check verify
        total_files=$((total_files + files)) total_missing=$((total_missing + missing))
        total_wrong=$((total_wrong + wrong)) total_unverified=$((total_unverified + unverified))
        total_strays=$((total_strays + strays))
    fi
done
echo "kills: $kills; left right after a kill: $left_wrong with a replay of another entry, $left_strays with stray files," \
    "$left_missing with an entry without its replay (a killed run's);" \
    "after the next start: $total_files ranks with a replay, $total_missing without (a killed run's), $total_wrong of" \
    "another entry, $total_unverified not verifying, $total_strays stray files"
ok=$((ok && left_wrong == 0 && total_wrong == 0 && total_unverified == 0 && total_strays == 0))
((ok)) && echo "replay-stress: table and replays agree" || { echo "replay-stress: FAILED" >&2; exit 1; }
