#!/usr/bin/env bash
# Installs a finished build into a temporary prefix and checks what a desktop and a packager
# see there: the programs run from the prefix alone, the menu entry and the AppStream record
# validate (the whole tree too, as a software centre reads it), every icon size is in place and
# the manual page renders. With lintian at hand, the Debian package is checked as well: the one
# given, else one made from the build with cpack; any error or warning fails.
# Usage: scripts/check-install.sh BUILD_DIR [PACKAGE.deb]
set -euo pipefail
build=$(cd "${1:?usage: check-install.sh BUILD_DIR [PACKAGE.deb]}" && pwd)
deb=${2:+$(realpath "$2")}
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "check-install: $*" >&2; exit 1; }

for f in bin/skywarden bin/skywarden-sim bin/skywarden-board; do
  [ -x "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/skywarden.png"
  [ -s "$icon" ] || fail "no ${size}px icon"
  # The PNG's own header must say the size it is filed under.
  dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size}px icon is $dims"
done
desktop-file-validate "$prefix/share/applications/skywarden.desktop"
metainfo=$prefix/share/metainfo/org.osprel.SkyWarden.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" >/dev/null || appstreamcli validate --no-net "$metainfo"
appstreamcli validate-tree --no-net "$prefix" >"$work/tree.txt" 2>&1 || { cat "$work/tree.txt"; fail "validate-tree failed"; }
for f in README.md copyright changelog; do
  [ -s "$prefix/share/doc/skywarden/$f" ] || fail "$f is not installed"
done
grep -q "License: Zlib" "$prefix/share/doc/skywarden/copyright" || fail "the copyright file names no zlib licence"
grep -q "<project_license>Zlib</project_license>" "$metainfo" || fail "the AppStream record names another licence"
man -l "$prefix/share/man/man6/skywarden.6" >/dev/null 2>&1 || fail "the manual page does not render"
man -l "$prefix/share/man/man6/skywarden-board.6" >/dev/null 2>&1 || fail "the board's manual page does not render"

if command -v lintian >/dev/null; then
  if [ -z "$deb" ]; then
    (cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.txt" 2>&1) || { cat "$work/cpack.txt"; fail "cpack failed"; }
    deb=$(ls "$work"/package/skywarden_*.deb)
  fi
  # Lintian warns that it runs as root; its findings are the lines with a tag.
  lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 ||
    { cat "$work/lintian.txt"; fail "lintian finds errors or warnings in $(basename "$deb")"; }
  echo "check-install: lintian passes $(basename "$deb")"
else
  echo "check-install: no lintian here; the package is not checked"
fi

# Run from an empty folder, with the source and build trees out of reach by name.
cd "$work"
version=$("$prefix/bin/skywarden-sim" --version)
[ "$version" = "skywarden-sim $(sed -n 's/.*game_version = "\(.*\)".*/\1/p' "$build/generated/version.hpp")" ] ||
  fail "unexpected version line '$version'"
"$prefix/bin/skywarden" --version >/dev/null
[ "$("$prefix/bin/skywarden-board" --version)" = "${version/skywarden-sim/skywarden-board}" ] ||
  fail "skywarden-board --version disagrees with the sim"
"$prefix/bin/skywarden-sim" --room rm_stage01 --frames 120 --dump-at 120 --save-dir "$work" > run.json
grep -q '"room":"rm_stage01"' run.json || fail "the installed sim did not play area 1"
echo "check-install: everything in place under a temporary prefix"
