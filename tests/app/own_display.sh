#!/usr/bin/env bash
# Runs the given tests of a test program on an X display of their own: the focus tests move the
# keyboard between windows, which other tests' windows on a shared display would take from them.
# Exits 77 (skipped) without xvfb-run.
set -euo pipefail
command -v xvfb-run >/dev/null || { echo "no xvfb-run: skipped (scripts/deps.sh --with-xvfb installs it)"; exit 77; }
# A random first display keeps runs started at once from racing for the same one.
SKYWARDEN_OWN_DISPLAY=1 exec xvfb-run -a -n "$((100 + RANDOM % 800))" "$1" --gtest_filter="$2"
