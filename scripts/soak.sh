#!/usr/bin/env bash
# Soaks SKY WARDEN for HOURS (default 1): the autopilot plays every area on every difficulty and
# the caravan with fresh seeds and random extra input mixed in, in a build with AddressSanitizer
# and UBSan, and every run is played twice to show it ends in the same state. Prints each run
# and a summary; exits non-zero on a fault, a leak, undefined behaviour or a run not repeated.
# First, when clang++ is there, each fuzzer of tests/fuzz runs FUZZ_SECONDS (60; 0 skips them).
#   scripts/soak.sh [HOURS] [NOISE]     NOISE: chance per frame of an extra input event (0.03)
set -euo pipefail
cd "$(dirname "$0")/.."
hours="${1:-1}"
noise="${2:-0.03}"
scripts/deps.sh
fuzz_status=0
fuzz_seconds="${FUZZ_SECONDS:-60}"
if [ "$fuzz_seconds" = 0 ]; then
  echo "== fuzz: skipped (FUZZ_SECONDS=0)"
elif command -v clang++ >/dev/null; then
  echo "== fuzz: ${fuzz_seconds} s each"
  scripts/fuzz.sh "$fuzz_seconds" || fuzz_status=1
else
  echo "== fuzz: skipped, no clang++ (scripts/deps.sh --with-fuzz installs it)"
fi
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYWARDEN_SANITIZE=ON -DSKYWARDEN_BENCHMARKS=OFF
cmake --build build-sanitize -j"$(nproc)" --target skywarden-soak
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
log="build-sanitize/soak-$(date -u +%Y%m%d-%H%M%S).log"
jobs="${SOAK_JOBS:-$(nproc)}"
# One soak per core (or SOAK_JOBS), each on its own band of seeds, all stopping at the same hour.
pids=()
for j in $(seq 0 $((jobs - 1))); do
  build-sanitize/src/app/skywarden-soak --hours "$hours" --noise "$noise" --twice --seeds 1 \
    --first-seed $((1 + j * 1000000)) > "$log.$j" 2>&1 &
  pids+=($!)
done
status=$fuzz_status
for p in "${pids[@]}"; do wait "$p" || status=1; done
cat "$log".* > "$log"
rm -f "$log".*
echo "== soak of ${hours} h on ${jobs} cores, noise ${noise}: ${log}"
printf "%-16s %-4s %6s %8s %10s %8s %6s %6s\n" room mode runs cleared "game over" budget lost faults
awk '!/^#/ && NF > 10 && $1 ~ /^rm_/ {
       k = $1 " " $2; runs[k]++; clear[k] += $4; over[k] += $5; budget[k] += $6; lost[k] += $9
       if ($0 ~ /NOT-REPEATED|fault:/) bad[k]++
     }
     END {
       for (k in runs) { split(k, p, " ")
         printf "%-16s %-4s %6d %8d %10d %8d %6d %6d\n", p[1], p[2], runs[k], clear[k], over[k], budget[k], lost[k], bad[k] }
     }' "$log" | sort
grep -h '^# runs' "$log" || true
grep -E 'ERROR: AddressSanitizer|runtime error|LeakSanitizer' "$log" | head -20 || true
if grep -qE 'ERROR: AddressSanitizer|runtime error|LeakSanitizer' "$log"; then status=1; fi
if grep -qE '^[0-9]+ passed, [1-9][0-9]* failed' "$log"; then status=1; fi
[ "$status" -eq 0 ] && echo "soak: clean" || echo "soak: FAILED"
exit "$status"
