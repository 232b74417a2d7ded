#!/usr/bin/env bash
# Saves a PNG of every task dialog and the task picker, as a virtual X server
# shows them, into a temporary folder (or the folder given), and prints each
# window's tab order.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
out="${1:-$(mktemp -d -t zephrane-shots.XXXXXX)}"
cmake --build "$build" --target dialog_screenshots -j2 >/dev/null
if [ -n "${DISPLAY:-}" ]; then
  "$build/tools/dialog_screenshots" "$out"
else
  xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$build/tools/dialog_screenshots" "$out"
fi
echo "Screenshots in $out"
