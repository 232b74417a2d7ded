#!/usr/bin/env bash
# A fuzzing round: each libFuzzer target for SECONDS in turn, one process at
# a time at the lowest priority (the machine stays usable), then keeps what
# the round learned:
#   - inputs that add coverage are merged into fuzz/corpus/TARGET (inputs of
#     at most the target's -max_len, so the corpus stays small), where the
#     next round and the CI replay (scripts/fuzz-replay.sh) start from;
#   - one line per target goes to fuzz/rounds.tsv (date, target, wall
#     seconds, executions, coverage, findings, CPU seconds), which the
#     README's Reliability table adds up.
#   bash scripts/fuzz.sh SECONDS [TARGET...]
# Builds with clang in build-fuzz/ (or $FUZZ_BUILD_DIR). Findings (crash,
# leak, timeout, out-of-memory inputs) go to build-fuzz/fuzz-runs/TARGET/findings;
# a fixed finding becomes a file in the corpus and a test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:?usage: fuzz.sh SECONDS [TARGET...]}"
shift
# shellcheck source=../fuzz/targets.sh
source "$root/fuzz/targets.sh"

targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(fuzz_targets)
install_clang_sanitizers
fuzz_configure "$build"
nice cmake --build "$build" --parallel "${JOBS:-2}" --target "${targets[@]}"
fuzz_sanitizer_env

stats="$root/fuzz/rounds.tsv"
[ -f "$stats" ] || printf 'date\ttarget\tseconds\texecutions\tcoverage\tfindings\tcpu_seconds\n' >"$stats"
summary=()
for target in "${targets[@]}"; do
  runs="$build/fuzz-runs/$target"
  kept="$root/fuzz/corpus/$target"
  mkdir -p "$runs/corpus" "$runs/findings" "$kept"
  seeds=("$kept")
  for dir in $(fuzz_samples "$target"); do [ -d "$dir" ] && seeds+=("$dir"); done
  maxlen="$(fuzz_max_len "$target")"
  before=$(find "$runs/findings" -type f | wc -l)
  log="$runs/last.log"
  echo "== $target: ${seconds}s"
  start=$SECONDS
  # A finding ends this target's run (it is counted below); the next goes on.
  # The time limit is wall time, and at the lowest priority on a busy
  # machine a second of work can take a minute: rerun a timeout at normal
  # priority before taking it for a fault.
  # What a round is worth is its CPU time (the fuzzer's and its helper
  # processes'): at the lowest priority it may get a small part of a core.
  TIMEFORMAT='%U %S'
  { time nice -n 19 "$build/fuzz/$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2560 \
    -max_len="$maxlen" -artifact_prefix="$runs/findings/" "$runs/corpus" "${seeds[@]}" >"$log" 2>&1; } \
    2>"$runs/cpu" || true
  cpu=$(awk '{ printf "%d", $1 + $2 }' "$runs/cpu")
  execs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | awk '{print $2}' || true)
  found=$(($(find "$runs/findings" -type f | wc -l) - before))
  spent=$((SECONDS - start))
  # What this round added that the kept corpus lacks.
  nice -n 19 "$build/fuzz/$target" -merge=1 -max_len="$maxlen" -timeout=60 -rss_limit_mb=2560 \
    "$kept" "$runs/corpus" >"$runs/merge.log" 2>&1 || echo "   (merge failed: $runs/merge.log)"
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$(date -u +%F)" "$target" "$spent" "${execs:-0}" "${cov:-0}" "$found" \
    "${cpu:-0}" >>"$stats"
  summary+=("$(printf '%-20s %12s %8s %8s %8s' "$target" "${execs:-0}" "${cov:-0}" "$found" "${cpu:-0}")")
done
echo
printf '%-20s %12s %8s %8s %8s\n' target executions coverage findings cpu_s
printf '%s\n' "${summary[@]}"
echo "(findings: $build/fuzz-runs/<target>/findings; totals: fuzz/rounds.tsv)"
echo
echo "All rounds so far:"
fuzz_totals
