#!/usr/bin/env bash
# Installs every Debian package Zephrane needs to build, run and test, and
# the EXTRA packages a script needs for itself (scripts/package.sh: lintian).
# Idempotent: does nothing (and prints nothing) when everything is present.
#   bash scripts/install-deps.sh [EXTRA...]
set -euo pipefail

PACKAGES=(
  # toolchain and test tools
  build-essential cmake ninja-build pkg-config clang-format
  libgtest-dev libgmock-dev xvfb xauth
  # checks of the installed desktop entry, file types, AppStream metadata and
  # manual page, and of the Debian package (cpack needs file and dpkg-dev)
  desktop-file-utils shared-mime-info appstream man-db file dpkg-dev
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins
  libqt6svg6 qt6-qpa-plugins libgl-dev
  # translations: lrelease/lupdate, their CMake support, and Qt's own German
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  # codecs and metadata
  libjpeg62-turbo-dev libturbojpeg0-dev libpng-dev zlib1g-dev libtiff-dev
  libgif-dev libopenjp2-7-dev libexiv2-dev libraw-dev
  libwmf-dev libemf2svg-dev libgdcm-dev
  libwebp-dev libheif-dev libavif-dev libjxl-dev
  # colour management (conversion to sRGB)
  liblcms2-dev
  # the fonts libwmf maps metafile text to (it refuses to work without them)
  fonts-urw-base35
  # fonts so text watermarks render the same everywhere
  fonts-dejavu-core
  "$@"
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
