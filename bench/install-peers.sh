#!/usr/bin/env bash
# Installs the programs bench/run.sh compares Zephrane with: ImageMagick,
# GraphicsMagick, the libvips command-line tools and GNU time. Safe to run
# again; only installs what is missing. Needs root (apt-get).
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
  echo "install-peers.sh: run as root (it uses apt-get)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
wanted=(imagemagick graphicsmagick libvips-tools time webp libavif-bin)
# pyvips is packaged in newer Debian releases only; take it when the archive has it.
optional=(python3-pyvips)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
in_archive() { [ -n "$(apt-cache policy "$1" 2>/dev/null | awk '/Candidate:/ && $2 != "(none)"')" ]; }

missing=()
for p in "${wanted[@]}"; do
  installed "$p" || missing+=("$p")
done
# An optional package the archive lacks is no reason to refresh the lists each time.
for p in "${optional[@]}"; do
  installed "$p" || ! in_archive "$p" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-peers.sh: all peers already installed"
  exit 0
fi
apt-get update -qq
install=()
for p in "${missing[@]}"; do
  if in_archive "$p"; then
    install+=("$p")
  else
    echo "install-peers.sh: $p is not in this system's archive; skipped" >&2
  fi
done
[ ${#install[@]} -eq 0 ] || apt-get install -y -qq --no-install-recommends "${install[@]}"
