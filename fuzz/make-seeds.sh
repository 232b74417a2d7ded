#!/usr/bin/env bash
# Makes small seeds for the targets whose samples are few or large: files as
# phones and web tools write them (a HEIC with a thumbnail, alpha, 10-bit;
# an AVIF grid; animated and lossless WebP; progressive JPEG XL; a tiled and
# a striped TIFF), each a few KB, made by the formats' own tools from a small
# picture of the PNG suite. They go into fuzz/corpus/TARGET/seed-*; run once,
# the files are kept in the repository. Installs the tools when missing.
#   bash fuzz/make-seeds.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
suite="$root/tests/data/png/pngsuite"

need=()
command -v heif-enc >/dev/null || need+=(libheif-examples)
command -v avifenc >/dev/null || need+=(libavif-bin)
command -v img2webp >/dev/null || need+=(webp)
command -v cjxl >/dev/null || need+=(libjxl-tools)
command -v ppm2tiff >/dev/null || need+=(libtiff-tools)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
rgb="$suite/basn2c08.png"     # 32x32 colour
alpha="$suite/basn6a08.png"   # 32x32 with alpha
deep="$suite/basn2c16.png"    # 32x32, 16 bits a channel
grey="$suite/basn0g08.png"    # 32x32 grey

# A 128x128 picture for the grid (its cells must be 64x64 at least).
python3 - "$work/grid.png" <<'PY'
import struct, sys, zlib
w = h = 128
raw = b"".join(b"\0" + bytes(v for x in range(w) for v in (x * 2, y * 2, (x ^ y) & 255)) for y in range(h))
chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
open(sys.argv[1], "wb").write(png + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
PY

out() { mkdir -p "$root/fuzz/corpus/$1" && echo "$root/fuzz/corpus/$1/seed-$2"; }

# HEIF and AVIF: thumbnail, alpha, 10-bit, lossless, grid.
heif-enc -q 30 -t 8 -o "$(out fuzz_heif_avif thumbnail.heic)" "$rgb" >/dev/null
heif-enc -q 30 -o "$(out fuzz_heif_avif alpha.heic)" "$alpha" >/dev/null
heif-enc -q 30 -b 10 -o "$(out fuzz_heif_avif 10bit.heic)" "$deep" >/dev/null
heif-enc -q 30 -o "$(out fuzz_heif_avif two-images.heic)" "$rgb" "$grey" >/dev/null
avifenc --min 30 --max 40 -s 10 "$alpha" "$(out fuzz_heif_avif alpha.avif)" >/dev/null
avifenc --min 30 --max 40 -s 10 -d 10 -y 444 "$deep" "$(out fuzz_heif_avif 10bit-444.avif)" >/dev/null
avifenc --min 30 --max 40 -s 10 -g 2x2 "$work/grid.png" "$(out fuzz_heif_avif grid.avif)" >/dev/null
avifenc --min 30 --max 40 -s 10 -y 400 "$grey" "$(out fuzz_heif_avif grey.avif)" >/dev/null

# WebP: lossy with alpha, lossless, animated.
cwebp -quiet -q 30 "$alpha" -o "$(out fuzz_webp alpha.webp)"
cwebp -quiet -lossless "$grey" -o "$(out fuzz_webp lossless.webp)"
img2webp -loop 2 -lossy -q 30 "$rgb" -d 100 "$alpha" -o "$(out fuzz_webp animated.webp)" >/dev/null

# JPEG XL: progressive lossy, lossless with alpha.
cjxl -q 50 -p "$rgb" "$(out fuzz_jxl progressive.jxl)" >/dev/null 2>&1
cjxl -d 0 "$alpha" "$(out fuzz_jxl lossless-alpha.jxl)" >/dev/null 2>&1

# TIFF: small striped and tiled pictures in each compression, for the row
# reader and the row writer (the samples are photographs of tens of KB).
python3 - "$work/small.ppm" <<'PY'
import sys
w = h = 24
data = b"".join(bytes(p) for p in ((x * 10 % 256, y * 10 % 256, (x + y) * 5 % 256) for y in range(h) for x in range(w)))
open(sys.argv[1], "wb").write(b"P6 %d %d 255\n" % (w, h) + data)
PY
for c in none lzw zip packbits jpeg; do
  ppm2tiff -c "$c" -r 4 "$work/small.ppm" "$(out fuzz_tiff "strips-$c.tif")"
  tiffcp -c "$c" -t -w 16 -l 16 "$(out fuzz_tiff "strips-$c.tif")" "$(out fuzz_tiff "tiles-$c.tif")"
done
tiffcp -c lzw:2 "$(out fuzz_tiff strips-none.tif)" "$(out fuzz_tiff predictor.tif)"
tiffcp -p separate "$(out fuzz_tiff strips-none.tif)" "$(out fuzz_tiff planar.tif)"

echo "Seeds written under fuzz/corpus/*/seed-*"
ls -la "$root"/fuzz/corpus/*/seed-* | awk '{print $5, $9}'
