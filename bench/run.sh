#!/usr/bin/env bash
# Throughput benchmark: Zephrane's batch mode against ImageMagick,
# GraphicsMagick and libvips on the same generated photos, in alternation.
#   bench/run.sh [--quick] [--install-peers]
# Environment: BUILD_DIR (default build/), BENCH_DIR (inputs and outputs,
# default /tmp/zephrane-bench), BENCH_ROUNDS (default 3).
# Prints one table of medians; see README.md, "Throughput benchmark".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
work="${BENCH_DIR:-/tmp/zephrane-bench}"
rounds="${BENCH_ROUNDS:-3}"
photos=24
batch_factor=10 # the large set holds photos x this
tree_files=20000
quick=0
install=0
for arg in "$@"; do
  case "$arg" in
  --quick) quick=1 ;;
  --install-peers) install=1 ;;
  -h | --help)
    sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
  *)
    echo "run.sh: unknown option '$arg'" >&2
    exit 2
    ;;
  esac
done
if [ "$quick" = 1 ]; then
  rounds=1
  photos=6
  tree_files=2000
fi
[ "$install" = 0 ] || "$root/bench/install-peers.sh"
if [ ! -x /usr/bin/time ]; then
  echo "run.sh: GNU time (/usr/bin/time) is needed: install the 'time' package or use --install-peers" >&2
  exit 1
fi

# --- build ---------------------------------------------------------------
zephrane="$build/src/zephrane"
corpus_tool="$build/benchmarks/bench_corpus"
floor_tool="$build/benchmarks/jpeg_floor"
reduced_tool="$build/benchmarks/reduced_decode_bench"
if [ ! -f "$build/CMakeCache.txt" ]; then
  BUILD_DIR="$build" bash "$root/scripts/build.sh"
else
  cmake --build "$build" --parallel "$(nproc)" --target zephrane bench_corpus jpeg_floor reduced_decode_bench >/dev/null
fi

# --- corpus --------------------------------------------------------------
# Photos are generated once and kept; a change of generator is a new version.
width=4000
height=3000
corpus_version="v1 ${width}x${height} q94"
mkdir -p "$work/photos"
if [ "$(cat "$work/photos/.version" 2>/dev/null)" != "$corpus_version" ]; then
  rm -f "$work"/photos/*.jpg
  echo "$corpus_version" >"$work/photos/.version"
fi
make_photo() { # PATH WIDTH HEIGHT SEED
  [ -s "$1" ] && return 0
  echo "  generating $1" >&2
  "$corpus_tool" photo "$1.tmp.jpg" "$2" "$3" "$4" 94 && mv "$1.tmp.jpg" "$1"
}
link_set() { # DIR COUNT: COUNT names over the generated photos
  local dir="$1" count="$2" i
  if [ "$(find "$dir" -maxdepth 1 -name '*.jpg' 2>/dev/null | wc -l)" != "$count" ]; then
    rm -rf "$dir"
    mkdir -p "$dir"
    for ((i = 0; i < count; i++)); do
      ln "$work/photos/$(printf 'photo_%02d.jpg' $((i % photos)))" "$dir/$(printf 'img_%03d.jpg' "$i")"
    done
  fi
}
echo "Corpus in $work" >&2
for ((i = 0; i < photos; i++)); do
  make_photo "$work/photos/$(printf 'photo_%02d.jpg' "$i")" "$width" "$height" "$i"
done
set_small="$work/set$photos"
set_large="$work/set$((photos * batch_factor))"
png_photos=6 # the PNG filter sweep takes the first few photos only: level 9 is slow
set_png="$work/png$png_photos"
link_set "$set_png" "$png_photos"
link_set "$set_small" "$photos"
link_set "$set_large" $((photos * batch_factor))
mkdir -p "$work/big"
make_photo "$work/big/big.jpg" 12000 9000 1000
tree="$work/tree$tree_files"
if [ "$(find "$tree" -name '*.png' 2>/dev/null | wc -l)" != "$tree_files" ]; then
  rm -rf "$tree"
  "$corpus_tool" tree "$tree" "$tree_files"
fi

# --- task files ----------------------------------------------------------
tasks="$work/tasks"
mkdir -p "$tasks"
convert_section=$'[Convert]\nFormat=0\nJpegQuality=90\n'
printf '[Tasks]\nCount=2\n1=resize\nType1=Resize (50%%)\n2=convert\nType2=Convert (JPEG)\n[Resize]\nResizeType=1\nPercent=50\nFilter=7\n%s' \
  "$convert_section" >"$tasks/W1.ztf"
printf '[Tasks]\nCount=2\n1=resize\nType1=Resize (1280x1024)\n2=convert\nType2=Convert (JPEG)\n[Resize]\nResizeType=2\nWidthPixels=1280\nHeightPixels=1024\nProportions=1\nFilter=7\n%s' \
  "$convert_section" >"$tasks/W2.ztf"
printf '[Tasks]\nCount=2\n1=grayscale\nType1=Effects: Grayscale\n2=convert\nType2=Convert (JPEG)\n%s' \
  "$convert_section" >"$tasks/W4.ztf"
watermark_text="(c) Zephrane bench"
printf '[Tasks]\nCount=2\n1=watermark\nType1=Watermark\n2=convert\nType2=Convert (JPEG)\n[Watermark]\nImagePath=\nText=%s\nTextPosition=8\nTextX=0\nTextY=0\nTextRotate=0\n%s' \
  "$watermark_text" "$convert_section" >"$tasks/W5.ztf"
printf '[Tasks]\nCount=1\n1=convert\nType1=Convert (JPEG)\n%s' "$convert_section" >"$tasks/W8.ztf"
printf '[Tasks]\nCount=1\n1=convert\nType1=Convert (PNG)\n[Convert]\nFormat=1\nPNGFilter=5\nPNGCompression=9\n' >"$tasks/W9.ztf"
# Every PNG filter choice at level 9 (0 none, 1 sub, 2 Paeth, 3 up, 4 average, 5 all).
for f in 0 1 2 3 4 5; do
  printf '[Tasks]\nCount=1\n1=convert\nType1=Convert (PNG)\n[Convert]\nFormat=1\nPNGFilter=%d\nPNGCompression=9\n' "$f" >"$tasks/W9f$f.ztf"
done
printf '[Tasks]\nCount=1\n1=convert\nType1=Convert (WebP)\n[Convert]\nFormat=5\nWebPQuality=80\nWebPEffort=4\n' >"$tasks/W6.ztf"
printf '[Tasks]\nCount=1\n1=convert\nType1=Convert (AVIF)\n[Convert]\nFormat=6\nAVIFQuality=60\nAVIFSpeed=6\n' >"$tasks/W7.ztf"
# AVIF quality 60 as the AV1 quantizer the program derives from it.
avif_q=$(((100 - 60) * 63 / 100 + (((100 - 60) * 63 % 100) >= 50)))

# --- peers and their command lines ----------------------------------------
# The watermark font: what the program's default face resolves to here.
font_file="$(fc-match -f '%{file}' Tahoma 2>/dev/null || true)"
font_name="$(fc-match -f '%{family[0]}' Tahoma 2>/dev/null || echo Sans)"
font_px=19
tools=(zephrane)
[ -x /usr/bin/mogrify ] && tools+=(imagemagick)
command -v gm >/dev/null && tools+=(graphicsmagick)
command -v vips >/dev/null && tools+=(vips_per_file)
vips_one_python=0
if command -v vipsthumbnail >/dev/null; then
  tools+=(vips_one_process)
  /usr/bin/python3 -c 'import ctypes; ctypes.CDLL("libvips.so.42")' 2>/dev/null && vips_one_python=1
fi
declare -A tool_title=([zephrane]="Zephrane" [imagemagick]="ImageMagick" [graphicsmagick]="GraphicsMagick"
  [vips_per_file]="vips per file" [vips_one_process]="vips 1 process")
works=(W1 W2 W4 W5 W8 W9)
fit_scale="$(awk -v w="$width" -v h="$height" 'BEGIN { s = 1280 / w; if (1024 / h < s) s = 1024 / h; print s }')"

# Prints the shell command that does WORK with TOOL from folder IN into folder
# OUT, or nothing when the tool has no form for it.
command_for() { # TOOL WORK IN OUT
  local tool="$1" w="$2" in="$3" out="$4" q
  printf -v q '%q' "$watermark_text"
  case "$tool:$w" in
  zephrane:*) echo "QT_QPA_PLATFORM=offscreen $zephrane --batch $tasks/$w.ztf --output $out --overwrite all $in >/dev/null" ;;
  imagemagick:W1) echo "cd $in && /usr/bin/mogrify -path $out -filter Lanczos -resize 50% -sampling-factor 2x2 -quality 90 *.jpg" ;;
  imagemagick:W2) echo "cd $in && /usr/bin/mogrify -path $out -filter Lanczos -resize 1280x1024 -sampling-factor 2x2 -quality 90 *.jpg" ;;
  imagemagick:W4) echo "cd $in && /usr/bin/mogrify -path $out -colorspace Gray -sampling-factor 2x2 -quality 90 *.jpg" ;;
  imagemagick:W5) echo "cd $in && /usr/bin/mogrify -path $out -font $font_file -pointsize $font_px -fill white -gravity SouthEast -annotate +0+0 $q -sampling-factor 2x2 -quality 90 *.jpg" ;;
  graphicsmagick:W1) echo "cd $in && gm mogrify -output-directory $out -filter Lanczos -resize 50% -sampling-factor 2x2 -quality 90 *.jpg" ;;
  graphicsmagick:W2) echo "cd $in && gm mogrify -output-directory $out -filter Lanczos -resize 1280x1024 -sampling-factor 2x2 -quality 90 *.jpg" ;;
  graphicsmagick:W4) echo "cd $in && gm mogrify -output-directory $out -colorspace GRAY -sampling-factor 2x2 -quality 90 *.jpg" ;;
  graphicsmagick:W5) echo "cd $in && gm mogrify -output-directory $out -font $font_file -pointsize $font_px -fill white -gravity SouthEast -draw \"text 0,0 '$watermark_text'\" -sampling-factor 2x2 -quality 90 *.jpg" ;;
  imagemagick:W8) echo "cd $in && /usr/bin/mogrify -path $out -sampling-factor 2x2 -quality 90 *.jpg" ;;
  graphicsmagick:W8) echo "cd $in && gm mogrify -output-directory $out -sampling-factor 2x2 -quality 90 *.jpg" ;;
  vips_per_file:W8) echo "for f in $in/*.jpg; do vips copy \$f \"$out/\${f##*/}[Q=90,subsample-mode=on]\"; done" ;;
  vips_one_process:W8) [ "$vips_one_python" = 0 ] || echo "/usr/bin/python3 $root/bench/vips_one_process.py copy $out $in/*.jpg" ;;
  vips_one_process:W9) [ "$vips_one_python" = 0 ] || echo "/usr/bin/python3 $root/bench/vips_one_process.py png $out $in/*.jpg" ;;
  vips_per_file:W1) echo "for f in $in/*.jpg; do vips resize \$f \"$out/\${f##*/}[Q=90,subsample-mode=on]\" 0.5 --kernel lanczos3; done" ;;
  vips_per_file:W2) echo "for f in $in/*.jpg; do vips resize \$f \"$out/\${f##*/}[Q=90,subsample-mode=on]\" $fit_scale --kernel lanczos3; done" ;;
  vips_per_file:W4) echo "for f in $in/*.jpg; do vips colourspace \$f \"$out/\${f##*/}[Q=90,subsample-mode=on]\" b-w; done" ;;
  vips_per_file:W5)
    # White text, its coverage as alpha, made once; composited per file.
    echo "t=\$(mktemp -d) && vips text \$t/m.v $q --font '$font_name $font_px' && vips linear \$t/m.v \$t/w.v 0 255 --uchar" \
      "&& vips bandjoin \"\$t/w.v \$t/w.v \$t/w.v \$t/m.v\" \$t/j.v && vips copy \$t/j.v \$t/o.v --interpretation srgb" \
      "&& x=\$(($width - \$(vipsheader -f width \$t/o.v))) && y=\$(($height - \$(vipsheader -f height \$t/o.v)))" \
      "&& for f in $in/*.jpg; do vips composite2 \$f \$t/o.v \"$out/\${f##*/}[Q=90,subsample-mode=on]\" over --x \$x --y \$y; done; rm -rf \$t"
    ;;
  vips_per_file:W6) echo "for f in $in/*.jpg; do vips webpsave \$f \"$out/\${f##*/}.webp\" --Q 80 --effort 4; done" ;;
  vips_per_file:W7) echo "for f in $in/*.jpg; do vips heifsave \$f \"$out/\${f##*/}.avif\" --Q 60 --compression av1 --effort 3 --subsample-mode on; done" ;;
  library_tool:W6) if command -v cwebp >/dev/null; then echo "for f in $in/*.jpg; do cwebp -quiet -q 80 -m 4 \$f -o \"$out/\${f##*/}.webp\"; done"; fi ;;
  library_tool:W7) if command -v avifenc >/dev/null; then echo "for f in $in/*.jpg; do avifenc -s 6 -y 420 -r full --min $avif_q --max $avif_q --minalpha $avif_q --maxalpha $avif_q -j all \$f \"$out/\${f##*/}.avif\" >/dev/null; done"; fi ;;
  vips_one_process:W1) echo "vipsthumbnail --size $((width / 2))x$((height / 2)) -o \"$out/%s.jpg[Q=90,subsample-mode=on]\" $in/*.jpg" ;;
  vips_one_process:W2) echo "vipsthumbnail --size 1280x1024 -o \"$out/%s.jpg[Q=90,subsample-mode=on]\" $in/*.jpg" ;;
  vips_one_process:W4) [ "$vips_one_python" = 0 ] || echo "/usr/bin/python3 $root/bench/vips_one_process.py grayscale $out $in/*.jpg" ;;
  vips_one_process:W5) [ "$vips_one_python" = 0 ] || echo "/usr/bin/python3 $root/bench/vips_one_process.py watermark $out $q '$font_name $font_px' $in/*.jpg" ;;
  esac
}

# --- measuring -------------------------------------------------------------
declare -A wall cpu sys rss cmds expect bytes
# Each job: a name, its command, how many output files it must leave.
jobs=()
add_job() { # NAME EXPECTED COMMAND
  jobs+=("$1")
  expect[$1]="$2"
  cmds[$1]="$3"
}
for w in "${works[@]}"; do
  for t in "${tools[@]}"; do
    c="$(command_for "$t" "$w" "$set_small" "$work/out/$t-$w")"
    [ -z "$c" ] || add_job "$t-$w" "$photos" "$c"
  done
done
# Web formats: Zephrane, libvips and the library's own encoder at equal settings.
for w in W6 W7; do
  for t in zephrane vips_per_file library_tool; do
    [ "$t" != vips_per_file ] || command -v vips >/dev/null || continue
    c="$(command_for "$t" "$w" "$set_small" "$work/out/$t-$w")"
    [ -z "$c" ] || add_job "$t-$w" "$photos" "$c"
  done
done
add_job full-decode "$photos" "ZEPHRANE_JPEG_FULL_DECODE=1 $(command_for zephrane W1 "$set_small" "$work/out/full-decode")"
add_job large-set $((photos * batch_factor)) "$(command_for zephrane W1 "$set_large" "$work/out/large-set")"
add_job big-photo 1 "$(command_for zephrane W1 "$work/big" "$work/out/big-photo")"
add_job large-set-W4 $((photos * batch_factor)) "$(command_for zephrane W4 "$set_large" "$work/out/large-set-W4")"
add_job big-photo-W4 1 "$(command_for zephrane W4 "$work/big" "$work/out/big-photo-W4")"
for t in vips_one_process; do
  for w in W1 W4; do
    c="$(command_for "$t" "$w" "$work/big" "$work/out/big-$t-$w")"
    [ -z "$c" ] || add_job "big-$t-$w" 1 "$c"
  done
done
add_job intake "$tree_files" "$(command_for zephrane W4 "$tree" "$work/out/intake")"
for f in 0 1 2 3 4 5; do
  add_job "png-filter-$f" "$png_photos" "QT_QPA_PLATFORM=offscreen $zephrane --batch $tasks/W9f$f.ztf --output $work/out/png-filter-$f --overwrite all $set_png >/dev/null"
done
c="$(command_for vips_one_process W9 "$set_png" "$work/out/png-vips")"
[ -z "$c" ] || add_job png-vips "$png_photos" "$c"
declare -a floor_half floor_full

run_job() { # NAME
  local name="$1" out="$work/out/$1" stats="$work/logs/$1.time" made
  rm -rf "$out"
  mkdir -p "$out" "$work/logs"
  sync
  if ! /usr/bin/time -f '%e %U %S %M' -o "$stats" bash -c "${cmds[$name]}" 2>"$work/logs/$name.err"; then
    echo "  $name failed; see $work/logs/$name.err" >&2
    return 0
  fi
  made="$(find "$out" -type f | wc -l)"
  if [ "$made" != "${expect[$name]}" ]; then
    echo "  $name wrote $made files, not ${expect[$name]}; left out" >&2
    return 0
  fi
  read -r e u s m <"$stats"
  wall[$name]+="$e "
  cpu[$name]+="$(awk -v u="$u" -v s="$s" 'BEGIN { printf "%.2f", u + s }') "
  sys[$name]+="$s "
  rss[$name]+="$m "
  bytes[$name]="$(du -sb "$out" | cut -f1)"
}

median() { # VALUES...: prints the median or nothing
  [ $# -gt 0 ] || return 0
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

cores="$(nproc)"
echo "Running $rounds round(s) of ${#jobs[@]} jobs over $photos photos; tools: ${tools[*]}" >&2
for ((r = 1; r <= rounds; r++)); do
  echo "Round $r/$rounds" >&2
  for name in "${jobs[@]}"; do
    echo "  $name" >&2
    run_job "$name"
  done
  echo "  libjpeg-turbo floor" >&2
  floor="$("$floor_tool" "$set_small"/*.jpg)"
  floor_half+=("$(awk '$1 == "half" { print $2 }' <<<"$floor")")
  floor_full+=("$(awk '$1 == "full" { print $2 }' <<<"$floor")")
  rm -rf "$work/out"
done

# --- the table ---------------------------------------------------------------
med() { # KIND NAME: median of wall, cpu, sys or rss (MiB)
  local -n values="$1"
  local m
  # shellcheck disable=SC2086 # a list of numbers, split on purpose
  m="$(median ${values[$2]:-})"
  [ -n "$m" ] || return 0
  if [ "$1" = rss ]; then awk -v k="$m" 'BEGIN { printf "%.0f", k / 1024 }'; else awk -v v="$m" 'BEGIN { printf "%.1f", v }'; fi
}
cell() { # NAME: "wall/cpu/sys/MiB" or "-"
  local w
  w="$(med wall "$1")"
  if [ -z "$w" ]; then echo "-"; else echo "$w/$(med cpu "$1")/$(med sys "$1")/$(med rss "$1")"; fi
}

echo
echo "Medians of $rounds round(s), $cores cores; each cell: wall s / CPU s / system s / peak MiB"
printf '%-34s' "work ($photos photos ${width}x${height})"
for t in zephrane imagemagick graphicsmagick vips_per_file vips_one_process; do printf ' %-20s' "${tool_title[$t]}"; done
printf ' %s\n' "Z/fastest"
declare -A work_title=([W1]="W1 resize 50% Lanczos 3" [W2]="W2 fit 1280x1024 Lanczos 3"
  [W4]="W4 grayscale" [W5]="W5 text watermark" [W8]="W8 JPEG to JPEG, no step" [W9]="W9 PNG level 9 all filters")
for w in "${works[@]}"; do
  printf '%-34s' "${work_title[$w]}"
  best=""
  for t in zephrane imagemagick graphicsmagick vips_per_file vips_one_process; do
    printf ' %-20s' "$(cell "$t-$w")"
    v="$(med wall "$t-$w")"
    if [ "$t" != zephrane ] && [ -n "$v" ] && { [ -z "$best" ] || awk -v a="$v" -v b="$best" 'BEGIN { exit !(a < b) }'; }; then
      best="$v"
    fi
  done
  z="$(med wall "zephrane-$w")"
  if [ -n "$z" ] && [ -n "$best" ]; then awk -v z="$z" -v b="$best" 'BEGIN { printf " %.2f\n", z / b }'; else echo " -"; fi
done
printf '%-34s %-20s\n' "W1 full decode forced" "$(cell full-decode)"
printf '%-34s %-20s peak %s MiB vs %s MiB over %d\n' "W1 over $((photos * batch_factor)) images" "$(cell large-set)" \
  "$(med rss large-set)" "$(med rss zephrane-W1)" "$photos"
printf '%-34s %-20s vips 1 process %s\n' "W1 on one 12000x9000 photo" "$(cell big-photo)" "$(cell big-vips_one_process-W1)"
printf '%-34s %-20s vips 1 process %s\n' "W4 on one 12000x9000 photo" "$(cell big-photo-W4)" "$(cell big-vips_one_process-W4)"
printf '%-34s %-20s peak %s MiB vs %s MiB over %d\n' "W4 over $((photos * batch_factor)) images" "$(cell large-set-W4)" \
  "$(med rss large-set-W4)" "$(med rss zephrane-W4)" "$photos"
if [ -n "${bytes[zephrane-W9]:-}" ] && [ -n "${bytes[vips_one_process-W9]:-}" ]; then
  printf '%-34s Zephrane %s bytes, libvips %s bytes: %s\n' "W9 output size" "${bytes[zephrane-W9]}" \
    "${bytes[vips_one_process-W9]}" "$(awk -v z="${bytes[zephrane-W9]}" -v v="${bytes[vips_one_process-W9]}" 'BEGIN { printf "%.3f", z / v }')"
fi
printf '%-34s %-20s\n' "intake of $tree_files files (W4)" "$(cell intake)"
h="$(median "${floor_half[@]}")"
f="$(median "${floor_full[@]}")"
per_core="$(awk -v h="$h" -v c="$cores" 'BEGIN { printf "%.2f", h / c }')"
full_decode="$(med wall full-decode)"
ratio="-"
[ -z "$full_decode" ] || ratio="$(awk -v z="$full_decode" -v p="$per_core" 'BEGIN { printf "%.2f", z / p }')"
printf '%-34s decode+half encode %.2f s (/%d cores: %s s), decode+full encode %.2f s;' \
  "libjpeg-turbo floor (1 core)" "$h" "$cores" "$per_core" "$f"
printf ' full decode forced / (floor/cores) = %s\n' "$ratio"

# PNG level 9 with each filter choice against libvips (all filters).
echo
printf '%-34s %-20s %s\n' "PNG level 9 ($png_photos photos)" "Zephrane" "bytes (size / libvips all filters)"
declare -A filter_title=([0]="none" [1]="sub" [2]="Paeth" [3]="up" [4]="average" [5]="all")
for f in 0 1 2 3 4 5; do
  size="${bytes[png-filter-$f]:--}"
  if [ -n "${bytes[png-filter-$f]:-}" ] && [ -n "${bytes[png-vips]:-}" ]; then
    size="$size ($(awk -v z="${bytes[png-filter-$f]}" -v v="${bytes[png-vips]}" 'BEGIN { printf "%.3f", z / v }'))"
  fi
  printf '%-34s %-20s %s\n' "filter ${filter_title[$f]}" "$(cell "png-filter-$f")" "$size"
done
printf '%-34s %-20s %s\n' "libvips, all filters" "$(cell png-vips)" "${bytes[png-vips]:--}"

# Web formats: time as above, and the output's total size against the
# library's own encoder at the same settings.
echo
printf '%-34s %-16s %-16s %-16s %s\n' "web formats ($photos photos)" "Zephrane" "vips per file" "cwebp/avifenc" "size Z/tool"
declare -A web_title=([W6]="W6 JPEG to WebP q80" [W7]="W7 JPEG to AVIF q60 speed 6")
for w in W6 W7; do
  size="-"
  if [ -n "${bytes[zephrane-$w]:-}" ] && [ -n "${bytes[library_tool-$w]:-}" ]; then
    size="$(awk -v z="${bytes[zephrane-$w]}" -v t="${bytes[library_tool-$w]}" 'BEGIN { printf "%.3f", z / t }')"
  fi
  printf '%-34s %-16s %-16s %-16s %s\n' "${web_title[$w]}" "$(cell "zephrane-$w")" "$(cell "vips_per_file-$w")" \
    "$(cell "library_tool-$w")" "$size"
done

# Reduced-scale JPEG decoding: its time and its difference to a full decode.
echo
"$reduced_tool" "$work/set$photos"
