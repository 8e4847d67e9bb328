#!/usr/bin/env bash
# Builds a Debian package of SKY WARDEN: build-pkg/skywarden_VERSION_ARCH.deb.
# Install it with: sudo apt-get install ./build-pkg/skywarden_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build-pkg -DCMAKE_BUILD_TYPE=Release -DSKYWARDEN_BENCHMARKS=OFF -DSKYWARDEN_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
cmake --build build-pkg -j"$(nproc)"
(cd build-pkg && cpack -G DEB)
ls build-pkg/skywarden_*.deb
