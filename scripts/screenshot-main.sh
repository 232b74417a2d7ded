#!/usr/bin/env bash
# Takes pictures of the main window, list view and thumbnail view, with a
# folder of images, on a virtual X display. Usage:
#   scripts/screenshot-main.sh [OUTPUT_DIR] [IMAGE_FOLDER]
# Without IMAGE_FOLDER a folder of sample pictures is made.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
out="$(realpath -m "${1:-$root/build/screenshots}")"
mkdir -p "$out"
# Built every time, so the picture shows the window as it now is.
cmake --build "$build" --target test_MainScreenshot >/dev/null
env=(ZEPHRANE_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=xcb)
[ $# -ge 2 ] && env+=(ZEPHRANE_SCREENSHOT_IMAGES="$(realpath "$2")")
env "${env[@]}" xvfb-run -a -s "-screen 0 1280x900x24" "$build/tests/test_MainScreenshot"
ls -1 "$out"/*.png
