#!/usr/bin/env bash
# Checks what a desktop and a shell need of an installed Zephrane: the program
# with its decoder helper and DICOM module, its manual and pictures, the bin/
# link, the desktop entry, AppStream metadata, icon, file types, manual page
# and completions.
#   check-install.sh BUILD_DIR PROGRAMDIR BINDIR DATADIR MANDIR [install|package]
# install: `cmake --install` into a temporary DESTDIR.
# package: builds the Debian package with cpack, checks its dependencies,
#          unpacks it into a scratch root (dpkg -x) and converts an image there.
# Exits 77 (skipped) when the package tools are missing.
set -euo pipefail
build="$1" progdir="$2" bindir="$3" datadir="$4" mandir="$5" mode="${6:-install}"
here="$(cd "$(dirname "$0")" && pwd)"
dest="$(mktemp -d -t zephrane-install.XXXXXX)"
trap 'rm -rf "$dest"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

if [ "$mode" = package ]; then
  for tool in dpkg-deb dpkg-shlibdeps file cpack; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is missing, so no Debian package can be built here" >&2
      exit 77
    fi
  done
  (cd "$build" && cpack -G DEB -B "$dest/packages" >"$dest/cpack.log" 2>&1) ||
    { cat "$dest/cpack.log" >&2; fail "cpack failed"; exit 1; }
  debs=("$dest"/packages/*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { fail "not one .deb: ${debs[*]}"; exit 1; }
  deb="${debs[0]}"
  depends="$(dpkg-deb -f "$deb" Depends)"
  # Libraries found by dpkg-shlibdeps, and what the program loads at run time.
  for package in libc6 libqt6widgets6 libjpeg62-turbo libexiv2 libraw qt6-qpa-plugins fonts-dejavu-core; do
    [[ "$depends" == *"$package"* ]] || fail "the package does not depend on $package: $depends"
  done
  [ "$(dpkg-deb -f "$deb" Package)" = zephrane ] || fail "package name"
  dpkg-deb -x "$deb" "$dest/root"
  if dpkg-deb -c "$deb" | awk '{print $2}' | grep -qv '^root/root$'; then
    fail "files not owned by root"
  fi
else
  DESTDIR="$dest/root" cmake --install "$build" --prefix /usr >/dev/null
fi
root="$dest/root/usr"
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
  for type in image/jpeg image/png image/tiff image/gif image/bmp image/webp image/heif image/avif \
    image/jxl image/x-portable-anymap application/x-zephrane-tasks application/x-zephrane-project; do
    grep -q "^MimeType=\(.*;\)\?$type;" "$desktop" || fail "desktop entry lacks MIME type $type"
  done
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the entry"
  else
    echo "note: desktop-file-validate not found; checked the keys only" >&2
  fi
else
  fail "desktop entry missing: $desktop"
fi

metainfo="$root/$datadir/metainfo/com.orvendale.zephrane.metainfo.xml"
if [ -f "$metainfo" ]; then
  # The same MIME types as the desktop entry's, but Zephrane's own.
  for type in $(grep '^MimeType=' "$desktop" | cut -d= -f2 | tr ';' ' '); do
    [[ $type == application/x-zephrane-* ]] && continue
    grep -qF "<mediatype>$type</mediatype>" "$metainfo" || fail "AppStream metadata lacks $type"
  done
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$metainfo" >"$dest/appstream.log" 2>&1 ||
      { cat "$dest/appstream.log" >&2; fail "appstreamcli validate rejects the metadata"; }
  else
    echo "note: appstreamcli not found; the AppStream metadata was not validated" >&2
  fi
else
  fail "AppStream metadata missing: $metainfo"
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

page="$root/$mandir/man1/zephrane.1.gz"
if [ ! -f "$page" ]; then
  fail "manual page missing: $page"
elif command -v man >/dev/null; then
  # What lintian checks: no warnings from man, and the options are there.
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >"$dest/page.txt")" || true
  [ -z "$warnings" ] || fail "man warns about the manual page: $warnings"
  grep -q -- '--shard' "$dest/page.txt" || fail "man -l shows no --shard option"
else
  echo "note: man not found; the manual page was not rendered" >&2
fi
[ -f "$root/$datadir/bash-completion/completions/zephrane" ] || fail "bash completion missing"
[ -f "$root/$datadir/zsh/vendor-completions/_zephrane" ] || fail "zsh completion missing"
[ -f "$root/$datadir/doc/zephrane/copyright" ] || fail "copyright file missing"

if [ "$mode" = package ]; then
  # The unpacked program converts an image on its own.
  out="$dest/converted"
  if QT_QPA_PLATFORM=offscreen "$link" --batch --convert png --output "$out" \
    "$here/../data/jpeg/hopper_gray.jpg" >"$dest/run.log" 2>&1; then
    head -c 8 "$out/hopper_gray.png" 2>/dev/null | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' ||
      fail "the unpacked program wrote no PNG"
  else
    cat "$dest/run.log" >&2
    fail "the unpacked program failed to convert an image"
  fi
fi

[ "$failures" -eq 0 ] && echo "$mode layout OK"
exit $((failures > 0))
