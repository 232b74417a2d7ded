#!/usr/bin/env bash
# Prints the main window's figures for a large folder: listing after a drop,
# the first screen of thumbnails, all thumbnails, memory in use.
#   scripts/bench-main.sh [IMAGE_COUNT]   (default 5000)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
[ -x "$build/tests/test_MainSpeed" ] || cmake --build "$build" --target test_MainSpeed
ZEPHRANE_BENCH_IMAGES="${1:-5000}" QT_QPA_PLATFORM=offscreen "$build/tests/test_MainSpeed" -silent
