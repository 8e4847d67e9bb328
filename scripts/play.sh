#!/usr/bin/env bash
# Builds SKY WARDEN and skywarden-sim in build-play/ (a Release build of their own, apart from
# the tests' build/) and starts the game; the arguments go to it (`scripts/play.sh --help`).
# build-play/src/app/skywarden-sim is then at hand for the README's examples.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=Release -DSKYWARDEN_BENCHMARKS=OFF -DSKYWARDEN_TESTS=OFF >/dev/null
cmake --build build-play -j"$(nproc)" --target skywarden skywarden-sim
exec build-play/src/app/skywarden "$@"
