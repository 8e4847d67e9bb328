#!/usr/bin/env bash
# Installs a finished build into a temporary prefix and checks what a desktop and a packager
# see there: the programs run from the prefix alone, the menu entry and the AppStream record
# validate, every icon size is in place and the manual page renders.
# Usage: scripts/check-install.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: check-install.sh BUILD_DIR}" && pwd)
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
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/skywarden.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$prefix/share/metainfo/skywarden.metainfo.xml"
[ -s "$prefix/share/doc/skywarden/README.md" ] || fail "the README is not installed"
man -l "$prefix/share/man/man6/skywarden.6" >/dev/null 2>&1 || fail "the manual page does not render"
man -l "$prefix/share/man/man6/skywarden-board.6" >/dev/null 2>&1 || fail "the board's manual page does not render"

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
