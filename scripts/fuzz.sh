#!/usr/bin/env bash
# Fuzzes what SKY WARDEN reads from outside for SECONDS each (default 60), all four at once: the
# replay reader, the input track, save.ini's reader and writer, and the input script. Built with
# clang's libFuzzer, AddressSanitizer and UBSan in build-fuzz/; each starts from the real files
# (the golden replays, the example scripts, save.ini files, tracks of golden replays) and keeps
# what it finds in build-fuzz/corpus/. Exits non-zero on a crash, a hang or undefined behaviour;
# the input that caused it is left in build-fuzz/crashes/.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
scripts/deps.sh --with-fuzz
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYWARDEN_FUZZ=ON \
  -DSKYWARDEN_TESTS=OFF -DSKYWARDEN_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j"${JOBS:-$(nproc)}" --target fuzz_replay fuzz_track fuzz_ini fuzz_script
export ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
declare -A seeds=(
  [replay]="tests/replays"
  [track]="tests/fuzz/corpus/track"
  [ini]="tests/fuzz/corpus/ini"
  [script]="docs/examples tests/replays"
)
mkdir -p build-fuzz/crashes
pids=()
for name in replay track ini script; do
  mkdir -p "build-fuzz/corpus/$name"
  # A second per input at most: the parsers are linear, so anything slower is a hang.
  # shellcheck disable=SC2086
  build-fuzz/tests/fuzz/fuzz_$name -max_total_time="$seconds" -timeout=1 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/crashes/$name-" "build-fuzz/corpus/$name" ${seeds[$name]} \
    > "build-fuzz/fuzz_$name.log" 2>&1 &
  pids+=($!)
done
status=0
printf "%-8s %10s %8s %6s %8s %9s  %s\n" fuzzer runs exec/s cov features corpus result
i=0
for name in replay track ini script; do
  result=clean
  wait "${pids[$i]}" || { result="FAILED (build-fuzz/fuzz_$name.log)"; status=1; }
  i=$((i + 1))
  log="build-fuzz/fuzz_$name.log"
  stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -1; }
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$done_line")
  corp=$(sed -n 's/.* corp: \([0-9]*\/[0-9A-Za-z]*\).*/\1/p' <<<"$done_line")
  printf "%-8s %10s %8s %6s %8s %9s  %s\n" "$name" "$(stat number_of_executed_units)" \
    "$(stat average_exec_per_sec)" "${cov:-?}" "${ft:-?}" "${corp:-?}" "$result"
done
[ "$status" -eq 0 ] && echo "fuzz: clean after ${seconds} s each" || echo "fuzz: FAILED"
exit "$status"
