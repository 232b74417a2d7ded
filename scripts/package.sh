#!/usr/bin/env bash
# Builds the Debian package of Zephrane for the running Debian into
# build/packages/ (or $BUILD_DIR/packages) and checks it with lintian.
#   bash scripts/package.sh
# Install it with: sudo apt install ./build/packages/zephrane_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

# What the build needs, and lintian to check the package.
bash "$root/scripts/install-deps.sh" lintian
bash "$root/scripts/build.sh"
rm -f "$build"/packages/*.deb
(cd "$build" && cpack -G DEB)
deb="$(ls "$build"/packages/*.deb)"
echo "Checking $deb with lintian"
lintian --fail-on error --info "$deb"
echo "Built $deb"
