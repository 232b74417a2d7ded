#!/usr/bin/env bash
# Runs every libFuzzer target for SECONDS each, one after another, and prints
# per target the executions, the coverage reached and the crashes found.
#   bash scripts/fuzz.sh SECONDS [TARGET...]
# Builds with clang in build-fuzz/ (or $FUZZ_BUILD_DIR). Seeds come from the
# samples in tests/data and fuzz/corpus; what the fuzzer adds, and any crash,
# timeout or out-of-memory input, goes under the build folder's fuzz-runs/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:?usage: fuzz.sh SECONDS [TARGET...]}"
shift

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZEPHRANE_FUZZ=ON >/dev/null

data="$root/tests/data"
seeds_of() {
  case "$1" in
    fuzz_jpeg) echo "$data/jpeg $data/exif" ;;
    fuzz_png) echo "$data/png $data/broken" ;;
    fuzz_tiff) echo "$data/tiff $data/broken" ;;
    fuzz_gif) echo "$data/gif" ;;
    fuzz_bmp) echo "$data/bmp" ;;
    fuzz_metadata) echo "$data/metadata $data/exif" ;;
    fuzz_ini) echo "$root/fuzz/corpus/ini $root/docs/examples" ;;
    fuzz_update_info) echo "$root/fuzz/corpus/update_info" ;;
    fuzz_jpeg2000) echo "$data/jpeg2000" ;;
    fuzz_metafile) echo "$data/metafile" ;;
    fuzz_all_codecs) echo "$data/broken" ;;
    *) echo "$data/${1#fuzz_}" ;;
  esac
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$root"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
cmake --build "$build" --parallel "${JOBS:-2}" --target "${targets[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
summary=()
for target in "${targets[@]}"; do
  runs="$build/fuzz-runs/$target"
  mkdir -p "$runs/corpus" "$runs/findings"
  seeds=()
  for dir in $(seeds_of "$target"); do [ -d "$dir" ] && seeds+=("$dir"); done
  log="$runs/last.log"
  echo "== $target: ${seconds}s"
  # A finding ends this target's run (it is counted below); the next goes on.
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=262144 \
    -artifact_prefix="$runs/findings/" "$runs/corpus" "${seeds[@]}" >"$log" 2>&1 || true
  execs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | awk '{print $2}')
  crashes=$(find "$runs/findings" -name 'crash-*' | wc -l)
  slow=$(find "$runs/findings" -name 'timeout-*' -o -name 'oom-*' -o -name 'slow-unit-*' | wc -l)
  summary+=("$(printf '%-20s %12s %8s %8s %8s' "$target" "${execs:-0}" "${cov:-0}" "$crashes" "$slow")")
done
echo
printf '%-20s %12s %8s %8s %8s\n' target executions coverage crashes timeouts/ooms
printf '%s\n' "${summary[@]}"
echo "(findings: $build/fuzz-runs/<target>/findings)"
