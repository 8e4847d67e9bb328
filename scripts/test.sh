#!/usr/bin/env bash
# Builds SKY WARDEN with its tests and runs them all, headless. The window tests that open a
# real X window need an X display: with none they are skipped, and the end of the run says how
# many were skipped and why. `scripts/test.sh --with-xvfb` gives them one of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--with-xvfb" ] && [ -z "${SKYWARDEN_IN_XVFB:-}" ]; then
  scripts/deps.sh --with-xvfb
  # xvfb-run -a takes the first free display from the number given; a random start keeps two
  # runs started at once from racing for the same one.
  SKYWARDEN_IN_XVFB=1 exec xvfb-run -a -n "$((100 + RANDOM % 800))" "$PWD/scripts/test.sh" "$@"
fi
# The packaging tools too: the install check builds a package and runs lintian on it.
scripts/deps.sh --packaging
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# JOBS=6 scripts/test.sh shares a machine with others.
jobs="${JOBS:-$(nproc)}"
cmake --build build -j"$jobs"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
status=0
ctest --test-dir build --output-on-failure -j"$jobs" || status=$?

# Each skipped test printed its reason on the line after gtest's "Skipped": count them by reason.
log=build/Testing/Temporary/LastTest.log
if [ -f "$log" ]; then
  awk '/: Skipped$/ { getline why; n[why]++; total++ }
       END { if (total) { printf "Skipped: %d test%s\n", total, (total > 1 ? "s" : "")
                          for (w in n) printf "  %d: %s\n", n[w], w } }' "$log"
fi
exit "$status"
