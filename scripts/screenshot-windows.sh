#!/usr/bin/env bash
# Takes pictures of the processing window mid-run, the preview with a resize
# and a text watermark, and the about box, on a virtual X display.
#   scripts/screenshot-windows.sh [OUTPUT_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
out="$(realpath -m "${1:-$root/build/screenshots}")"
mkdir -p "$out"
cmake --build "$build" --target test_WindowScreenshots >/dev/null
ZEPHRANE_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x900x24" "$build/tests/test_WindowScreenshots" -silent
ls -1 "$out"/process.png "$out"/preview.png "$out"/about.png
