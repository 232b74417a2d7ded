#!/usr/bin/env bash
# Builds Zephrane and installs it under PREFIX (default /usr/local; use
# ~/.local to install for yourself without root), then refreshes the desktop's
# caches so the menu entry, the icon and the .ztf/.zpj file types show up.
#   bash scripts/install.sh [PREFIX]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
prefix="${1:-/usr/local}"
prefix="${prefix/#\~/$HOME}"

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"

# Root only where the prefix is not ours to write.
SUDO=""
probe="$prefix"
while [ ! -e "$probe" ]; do probe="$(dirname "$probe")"; done
if [ ! -w "$probe" ] && [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

$SUDO cmake --install "$build" --prefix "$prefix"

share="$prefix/share"
if command -v update-desktop-database >/dev/null; then
  $SUDO update-desktop-database -q "$share/applications" || true
fi
if command -v update-mime-database >/dev/null; then
  $SUDO update-mime-database "$share/mime" || true
fi
if command -v gtk-update-icon-cache >/dev/null && [ -f "$share/icons/hicolor/index.theme" ]; then
  $SUDO gtk-update-icon-cache -q -t "$share/icons/hicolor" || true
fi
echo "Installed Zephrane under $prefix; start it with: $prefix/bin/zephrane"
case ":$PATH:" in
  *":$prefix/bin:"*) ;;
  *) echo "Note: $prefix/bin is not on your PATH; the menu entry runs 'zephrane' from the PATH." >&2 ;;
esac
