#!/usr/bin/env bash
# Builds a Debian package of SKY WARDEN: build-pkg/skywarden_VERSION_ARCH.deb, with Debian's
# hardening flags (dpkg-buildflags, all of them), then checks it as the tests check an install
# (scripts/check-install.sh: validators, lintian).
# Install it with: sudo apt-get install ./build-pkg/skywarden_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --packaging
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-pkg -DCMAKE_BUILD_TYPE=Release -DSKYWARDEN_BENCHMARKS=OFF -DSKYWARDEN_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build build-pkg -j"$(nproc)"
(cd build-pkg && cpack -G DEB)
scripts/check-install.sh build-pkg build-pkg/skywarden_*.deb
ls build-pkg/skywarden_*.deb
