#!/usr/bin/env bash
# Installs the Debian packages SKY WARDEN builds with, when they are missing.
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libgtest-dev googletest libbenchmark-dev desktop-file-utils appstream man-db
          libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpq-dev libssl-dev postgresql curl
          libcurl4-openssl-dev)
# --with-xvfb: an X server of its own for the window tests; --with-fuzz: clang and its libFuzzer;
# --with-timing: Xvfb and the Python X library scripts/first-picture.py reads the screen with;
# --with-tools: what the listening and looking scripts use (sound_levels.sh, stereo_levels.sh,
# look_sheet.sh); --packaging: what the Debian package is built and checked with.
for extra in "$@"; do
  case "$extra" in
    --with-xvfb) packages+=(xvfb xauth) ;;
    --with-timing) packages+=(xvfb xauth python3-xlib) ;;
    --with-fuzz) packages+=(clang libclang-rt-dev) ;;
    --with-tools) packages+=(sox imagemagick optipng) ;;
    --packaging) packages+=(dpkg-dev optipng lintian) ;;
    *) echo "deps.sh: unknown option '$extra'" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
