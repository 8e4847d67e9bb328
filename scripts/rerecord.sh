#!/usr/bin/env bash
# Records the golden runs of tests/replays again from their input scripts: each NAME.txt gives
# the frames to run ("# frames: N"), the save.ini the run starts from ("# save: key=value ..."),
# any further sim options ("# args: --pilot"), and becomes NAME.swr. Run it after a change that alters how a recorded run plays out on
# purpose, and say so in the commit.
#   scripts/rerecord.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
sim="$build/src/app/skywarden-sim"
[[ -x "$sim" ]] || { echo "rerecord: no $sim (build first)" >&2; exit 1; }
for script in tests/replays/*.txt; do
    name=${script%.txt}
    frames=$(sed -n 's/^# frames: *\([0-9][0-9]*\).*/\1/p' "$script" | head -1)
    [[ -n "$frames" ]] || { echo "rerecord: $script has no '# frames: N' line" >&2; exit 1; }
    read -r -a args <<< "$(sed -n 's/^# args: *//p' "$script" | head -1)"
    save=$(mktemp -d)
    trap 'rm -rf "$save"' EXIT
    {
        echo "[common]"
        sed -n 's/^# save: *//p' "$script" | tr ' ' '\n' | grep -v '^$' || true
    } > "$save/save.ini"
    SOURCE_DATE_EPOCH=0 "$sim" --seed 1 --save-dir "$save" --input "$script" --frames "$frames" "${args[@]}" --record "$name.swr"
    rm -rf "$save"
    trap - EXIT
    echo "rerecord: $name.swr ($(stat -c %s "$name.swr") bytes): $("$sim" --replay "$name.swr" --verify)"
done
