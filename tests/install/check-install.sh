#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what a desktop needs:
# the program with its decoder helper and DICOM module, its manual and pictures, the bin/ link, the desktop entry,
# the icon and the file types.
# Usage: check-install.sh BUILD_DIR PROGRAMDIR BINDIR DATADIR (relative dirs)
set -euo pipefail
build="$1" progdir="$2" bindir="$3" datadir="$4"
dest="$(mktemp -d -t zephrane-install.XXXXXX)"
trap 'rm -rf "$dest"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
root="$dest/usr"
prog="$root/$progdir"

[ -x "$prog/zephrane" ] || fail "program missing: $prog/zephrane"
[ -f "$prog/Zephrane.html" ] || fail "manual missing: $prog/Zephrane.html"
# The DICOM decoder module, which the program loads from its own folder.
if [ ! -f "$prog/zephrane-dicom.so" ]; then
  fail "DICOM decoder module missing: $prog/zephrane-dicom.so"
elif ! nm -D --defined-only "$prog/zephrane-dicom.so" | grep -q ' zephraneDicomDecoder$'; then
  fail "the DICOM decoder module has no entry point"
fi
# The decoder helper, which the program starts from its own folder: the
# installed program reads a DICOM file and a metafile through it.
if [ ! -x "$prog/zephrane-decoder" ]; then
  fail "decoder helper missing: $prog/zephrane-decoder"
else
  data="$(cd "$(dirname "$0")/../data" && pwd)"
  out="$dest/converted"
  if ! "$prog/zephrane" --batch --convert png --output "$out" \
    "$data/dicom/CT_small.dcm" "$data/metafile/drawing.wmf" >/dev/null 2>&1 ||
    [ "$(find "$out" -name '*.png' | wc -l)" -ne 2 ]; then
    fail "the installed program cannot read DICOM and WMF files through its helper"
  fi
fi
# Every picture the manual shows is installed beside it.
if [ -f "$prog/Zephrane.html" ]; then
  while read -r pic; do
    [ -f "$prog/$pic" ] || fail "manual picture missing: $pic"
  done < <(grep -o 'src="[^"]*"' "$prog/Zephrane.html" | sed 's/^src="//; s/"$//' | grep -v '^data:')
fi
if find "$root" -name '*.lng' | grep -q .; then fail "a translation file is installed"; fi

link="$root/$bindir/zephrane"
if [ ! -L "$link" ]; then
  fail "not a symbolic link: $link"
elif [ "$(readlink -f "$link")" != "$(readlink -f "$prog/zephrane")" ]; then
  fail "$link points to $(readlink "$link")"
elif ! "$link" --version | grep -q '^Zephrane '; then
  fail "the linked program does not start"
fi

desktop="$root/$datadir/applications/zephrane.desktop"
if [ -f "$desktop" ]; then
  for line in 'Type=Application' 'Name=Zephrane' 'Exec=zephrane %F' 'Icon=zephrane'; do
    grep -qxF "$line" "$desktop" || fail "desktop entry lacks '$line'"
  done
  grep -q '^Comment=.' "$desktop" || fail "desktop entry has no comment"
  grep -q '^Categories=.*Graphics;.*Photography;' "$desktop" || fail "desktop entry categories"
  for type in image/jpeg image/png image/tiff image/gif image/bmp \
    application/x-zephrane-tasks application/x-zephrane-project; do
    grep -q "^MimeType=.*$type;" "$desktop" || fail "desktop entry lacks MIME type $type"
  done
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the entry"
  else
    echo "note: desktop-file-validate not found; checked the keys only" >&2
  fi
else
  fail "desktop entry missing: $desktop"
fi

icon="$root/$datadir/icons/hicolor/scalable/apps/zephrane.svg"
grep -q '<svg' "$icon" 2>/dev/null || fail "icon missing or not SVG: $icon"

mime="$root/$datadir/mime"
if [ -f "$mime/packages/zephrane.xml" ]; then
  if command -v update-mime-database >/dev/null; then
    update-mime-database "$mime" >/dev/null 2>&1 || fail "update-mime-database rejects zephrane.xml"
    grep -q 'application/x-zephrane-tasks:\*\.ztf' "$mime/globs" || fail "*.ztf not registered"
    grep -q 'application/x-zephrane-project:\*\.zpj' "$mime/globs" || fail "*.zpj not registered"
  fi
else
  fail "MIME types missing: $mime/packages/zephrane.xml"
fi

[ "$failures" -eq 0 ] && echo "install layout OK"
exit $((failures > 0))
