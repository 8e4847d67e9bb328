#!/usr/bin/env bash
# Builds SKY WARDEN and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DSKYWARDEN_BENCHMARKS=OFF
cmake --build build -j"$(nproc)" --target skywarden
exec build/src/app/skywarden "$@"
