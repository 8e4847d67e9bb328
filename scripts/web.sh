#!/usr/bin/env bash
# Builds SKY WARDEN for the browser: build-web/skywarden.html, .js and .wasm, each with a
# gzip (.gz) and a brotli (.br) copy beside it for a server to send in their place (the README
# says how).
#
# Debian's emscripten compiles the game. SDL2 comes from Debian's own source package, built for
# the browser once and kept in build-web/ (emscripten's own SDL2 port would download its
# sources at build time).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8

# Debian's nodejs keeps the modules emscripten needs here.
export NODE_PATH=/usr/share/nodejs

missing=()
for p in emscripten dpkg-dev brotli; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# Built once; remove build-web/ to build it afresh.
sdl=$out/sdl2
sdl_stamp=$sdl/.built-from
if [ ! -f "$sdl_stamp" ]; then
  # The source package: needs a deb-src line for this release.
  if ! apt-get source --print-uris libsdl2 >/dev/null 2>&1; then
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    echo "Adding Debian's source packages for $codename to apt"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$codename" "$codename" | $sudo tee /etc/apt/sources.list.d/skywarden-src.sources >/dev/null
    $sudo apt-get update -qq
  fi
  rm -rf "$out/sdl2-src" "$out/sdl2-build" "$sdl"
  mkdir -p "$out/sdl2-src" "$out/sdl2-build"
  (cd "$out/sdl2-src" && apt-get source -qq libsdl2 >/dev/null)
  src=$(find "$out/sdl2-src" -mindepth 1 -maxdepth 1 -type d -name 'libsdl2-*' | head -n 1)
  [ -n "$src" ] || { echo "web.sh: apt-get source libsdl2 gave no source folder" >&2; exit 1; }
  echo "Building SDL2 for the browser (a few minutes, once)"
  (cd "$out/sdl2-build" &&
    emconfigure "$src/configure" --host=wasm32-unknown-emscripten --prefix="$sdl" \
      --disable-shared --enable-static --disable-assembly --disable-pthreads --disable-cpuinfo \
      CFLAGS=-O2 >configure.log 2>&1 &&
    emmake make -j"$jobs" >make.log 2>&1 &&
    emmake make install >install.log 2>&1) ||
    { echo "web.sh: SDL2 did not build; see $out/sdl2-build/*.log" >&2; exit 1; }
  basename "$src" >"$sdl_stamp"
fi

emcmake cmake -S . -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release -DSKYWARDEN_WEB_SDL2="$sdl" \
  -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$out" >/dev/null
cmake --build "$out/cmake" -j"$jobs" --target skywarden

# Written afresh each time, so a copy never outlives its file. -n: no name or time inside, so
# the same build gives the same bytes.
for f in "$out"/skywarden.html "$out"/skywarden.js "$out"/skywarden.wasm; do
  gzip -9 -n -c "$f" >"$f.gz"
  brotli -q 11 -f -o "$f.br" "$f"
done
ls -l "$out"/skywarden.{html,js,wasm}{,.gz,.br}
