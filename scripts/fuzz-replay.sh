#!/usr/bin/env bash
# Replays every fuzz target's kept corpus (fuzz/corpus/TARGET) and its
# samples in tests/data once, and every file of tests/data through every
# codec (fuzz_all_codecs), under AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer: no fuzzing, each input run once, so a change that brings
# back a fixed crash or leak fails here. Builds only the fuzz targets, with
# clang, in build-fuzz/ (or $FUZZ_BUILD_DIR). Installs clang when missing.
#   bash scripts/fuzz-replay.sh [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
# shellcheck source=../fuzz/targets.sh
source "$root/fuzz/targets.sh"

install_clang_sanitizers

targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(fuzz_targets)
fuzz_configure "$build"
nice cmake --build "$build" --parallel "${JOBS:-$(nproc)}" --target "${targets[@]}"
fuzz_sanitizer_env

failed=()
for target in "${targets[@]}"; do
  candidates=("$root/fuzz/corpus/$target")
  if [ "$target" = fuzz_all_codecs ]; then
    candidates+=("$root/tests/data")
  else
    for dir in $(fuzz_samples "$target"); do candidates+=("$dir"); done
  fi
  # A target without a kept corpus yet (or without samples) replays what it has.
  dirs=()
  for dir in "${candidates[@]}"; do [ -d "$dir" ] && dirs+=("$dir"); done
  log="$build/fuzz-replay-$target.log"
  if [ ${#dirs[@]} -eq 0 ]; then
    echo "$target: no inputs"
    continue
  fi
  count=$(find "${dirs[@]}" -type f | wc -l)
  start=$SECONDS
  # Files given by name run once each, whole (no -max_len cut).
  if find "${dirs[@]}" -type f -print0 | sort -z |
    xargs -0 -r "$build/fuzz/$target" -timeout=60 -rss_limit_mb=4096 >"$log" 2>&1; then
    echo "$target: $count inputs, $((SECONDS - start)) s"
  else
    echo "$target: FAILED after $((SECONDS - start)) s; the end of $log:"
    tail -40 "$log"
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzz replay failed: ${failed[*]}"
  exit 1
fi
echo "Fuzz replay: every input of ${#targets[@]} targets ran clean."
