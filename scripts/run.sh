#!/usr/bin/env bash
# Sets up, builds and starts the desktop program. Arguments go to the program.
# Without a display, it starts a virtual one (Xvfb) so the window still opens.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
exe="${BUILD_DIR:-$root/build}/src/zephrane"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: running under Xvfb (set DISPLAY to use a real one)." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$exe" "$@"
fi
exec "$exe" "$@"
