#!/usr/bin/env bash
# Builds SKY WARDEN with its tests and runs them all, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
# The packaging tools too: the install check builds a package and runs lintian on it.
scripts/deps.sh --packaging
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
ctest --test-dir build --output-on-failure -j"$(nproc)"
