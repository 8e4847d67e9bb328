#!/usr/bin/env bash
# Builds the browser version and plays it in headless Chromium (tests/web/page_test.cjs): the
# title, the menus into area 1, the picture, a setting kept over a reload, the frame rate.
# The screenshot lands in build-web/test/area1.png. Then the page as skywarden-board serves it
# (tests/web/hall_test.cjs): a run played there reaches the hall, and ?watch=ID plays it back.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web

scripts/web.sh

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
missing=()
dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed" || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# puppeteer-core drives Debian's Chromium; it never fetches a browser of its own.
puppeteer_version=24.43.1
npm_dir=$out/npm
if [ ! -f "$npm_dir/node_modules/puppeteer-core/package.json" ] ||
   ! grep -q "\"version\": \"$puppeteer_version\"" "$npm_dir/node_modules/puppeteer-core/package.json"; then
  mkdir -p "$npm_dir"
  (cd "$npm_dir" && [ -f package.json ] || echo '{"private": true}' >"$npm_dir/package.json")
  PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$npm_dir" --no-audit --no-fund --loglevel=error \
    "puppeteer-core@$puppeteer_version"
fi

mkdir -p "$out/test"
node tests/web/page_test.cjs "$npm_dir" "$out" "$out/test"

# The page served by the hall itself sends its run there, and plays it back from there.
board=$root/build/src/app/skywarden-board
if [ ! -x "$board" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target skywarden-board
fi
node tests/web/hall_test.cjs "$npm_dir" "$out" "$out/test" "$board"
