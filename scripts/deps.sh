#!/usr/bin/env bash
# Installs the Debian packages SKY WARDEN builds with, when they are missing.
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libgtest-dev googletest libbenchmark-dev desktop-file-utils appstream man-db)
for flag in "$@"; do
  case "$flag" in
    --with-xvfb) packages+=(xvfb xauth) ;;
    # What the listening and looking scripts use (sound_levels.sh, stereo_levels.sh, look_sheet.sh).
    --with-tools) packages+=(sox imagemagick optipng) ;;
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
