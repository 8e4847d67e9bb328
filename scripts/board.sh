#!/usr/bin/env bash
# Builds skywarden-board and starts the shared hall of fame on SQLite: the one command.
#   scripts/board.sh [skywarden-board options]      (JOBS=6 to build with fewer cores)
# The hall is kept in $SKYWARDEN_BOARD_DATA (default ~/.local/share/skywarden-board) and served
# on http://127.0.0.1:8080/ unless --listen says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER="$(command -v ccache || true)" >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}" --target skywarden-board skywarden-sim
data=${SKYWARDEN_BOARD_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/skywarden-board}
mkdir -p "$data"
exec build/src/app/skywarden-board --data "$data" "$@"
