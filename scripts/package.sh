#!/usr/bin/env bash
# Builds the Debian package of Zephrane for the running Debian into
# build/packages/ (or $BUILD_DIR/packages) and checks it with lintian.
#   bash scripts/package.sh
# Install it with: sudo apt install ./build/packages/zephrane_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

bash "$root/scripts/install-deps.sh"
# The packaging tools: cpack's dependency lookup (dpkg-shlibdeps, file) and lintian.
tools=(dpkg-dev file lintian)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

bash "$root/scripts/build.sh"
rm -f "$build"/packages/*.deb
(cd "$build" && cpack -G DEB)
deb="$(ls "$build"/packages/*.deb)"
echo "Checking $deb with lintian"
lintian --fail-on error --info "$deb"
echo "Built $deb"
