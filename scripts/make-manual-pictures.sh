#!/usr/bin/env bash
# Makes the pictures of the manual (docs/images/) from the program itself:
# a sample photograph drawn by tools/ManualPictures.cpp, put through the batch
# mode once per task, and the task dialogs as a virtual X server shows them.
#   bash scripts/make-manual-pictures.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
images="$root/docs/images"
work="$(mktemp -d -t zephrane-manual.XXXXXX)"
trap 'rm -rf "$work"' EXIT

cmake --build "$build" --target zephrane manual_pictures dialog_screenshots -j2 >/dev/null
mkdir -p "$images"
QT_QPA_PLATFORM=offscreen "$build/tools/manual_pictures" "$work" "$root/resources/icons/zephrane.svg"
cp "$work/sample.jpg" "$images/sample.jpg"

# task NAME KEYWORDS... : runs the batch mode with the task file
# $work/NAME.ztf (written by the caller) and keeps the one output picture.
run_task() {
  local name="$1"
  mkdir -p "$work/out-$name"
  "$build/src/zephrane" --batch "$work/$name.ztf" --output "$work/out-$name" \
    --overwrite all "$work/sample.jpg" >/dev/null
  local out
  out="$(find "$work/out-$name" -type f | head -n 1)"
  cp "$out" "$images/$name.${out##*.}"
}

# tasks NAME "keyword=caption"... then section lines on standard input.
tasks() {
  local name="$1"
  shift
  {
    echo "[Tasks]"
    echo "Count=$#"
    local i=1
    for entry in "$@"; do
      echo "$i=${entry%%=*}"
      echo "Type$i=${entry#*=}"
      i=$((i + 1))
    done
    cat
  } >"$work/$name.ztf"
  run_task "$name"
}

tasks resize "resize=Resize (50%)" <<'INI'
[Resize]
ResizeType=1
Percent=50
INI
tasks watermark "watermark=Watermark (Image, Text)" <<INI
[Watermark]
ImagePath=$work/logo.png
ImagePosition=0
ImageOpacity=220
ImageX=8
ImageY=8
Text=Zephrane
TextPosition=8
TextX=10
TextY=8
INI
tasks flipvertical "flipvertical=Effects: Flip Vertical" </dev/null
tasks fliphorizontal "fliphorizontal=Effects: Flip Horizontal" </dev/null
tasks rotate "rotate=Effects: Rotate (90 degrees)" <<'INI'
[Effects]
Rotate=0
INI
tasks colorize "colorize=Effects: Colorize (H:30, S:45, L:2)" <<'INI'
[Effects]
Hue=30
Saturation=45
Luminosity=2
INI
tasks adjustment "adjustment=Effects: Adjustment (B:10, C:40, S:80)" <<'INI'
[Effects]
Brightness=10
Contrast=40
Saturation=80
INI
tasks crop "crop=Effects: Crop (90, 100, 239, 199)" <<'INI'
[Effects]
CropX1=90
CropY1=100
CropX2=239
CropY2=199
INI
tasks filter "filter=Effects: Filter (Emboss)" <<'INI'
[Effects]
Filter=3
INI
tasks grayscale "grayscale=Effects: Grayscale" </dev/null
tasks sepia "sepia=Effects: Sepia" </dev/null
# Round corners and the shadow's margin are transparent: saved as PNG (at a
# smaller size, to keep the files small) so that the page shows through.
tasks round "round=Effects: Round (24, 24)" "resize=Resize (60%)" "convert=Convert (PNG)" <<'INI'
[Resize]
ResizeType=1
Percent=60
[Convert]
Format=1
[Effects]
RoundWidth=24
RoundHeight=24
INI
tasks shadow "shadow=Effects: Shadow" "resize=Resize (60%)" "convert=Convert (PNG)" <<'INI'
[Resize]
ResizeType=1
Percent=60
[Convert]
Format=1
INI
# The contrast task's value is not kept in task files: the batch mode takes it
# from --contrast.
cat >"$work/contrast.ztf" <<'INI'
[Tasks]
Count=1
1=contrast
Type1=Effects: Contrast (10)
INI
mkdir -p "$work/out-contrast"
"$build/src/zephrane" --batch "$work/contrast.ztf" --contrast 10 --output "$work/out-contrast" \
  --overwrite all "$work/sample.jpg" >/dev/null
cp "$work/out-contrast/sample.jpg" "$images/contrast.jpg"

# The dialogs.
shots="$work/shots"
if [ -n "${DISPLAY:-}" ]; then
  "$build/tools/dialog_screenshots" "$shots" >/dev/null
else
  xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$build/tools/dialog_screenshots" "$shots" >/dev/null
fi
# The main window, in both views, with sample pictures of its own.
bash "$root/scripts/screenshot-main.sh" "$shots/main" >/dev/null
cp "$shots/main/main-list.png" "$images/main-window.png"
cp "$shots/main/main-thumbnails.png" "$images/main-thumbnails.png"
for shot in "$shots"/*.png; do
  cp "$shot" "$images/dialog-$(basename "$shot")"
done
ls -l "$images"
