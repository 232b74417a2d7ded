#!/usr/bin/env bash
# Builds the core tests with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (build type "Asan", in build-asan/ or
# $ASAN_BUILD_DIR) and runs the hostile-input corpus test there: every broken
# file and cut-off sample through every decoder. Then the defined-pixels
# check: every sample decoded in two children whose fresh memory holds
# different fill bytes must give the same pixels (MemorySanitizer needs
# libraries built for it, which Debian does not ship; this is the guard for
# uninitialised pixels). The decoders' clean-up tests run with LeakSanitizer
# on. Installs clang when missing.
# Extra arguments go to ctest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ASAN_BUILD_DIR:-$root/build-asan}"

# shellcheck source=../fuzz/targets.sh
source "$root/fuzz/targets.sh"
install_clang_sanitizers

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Asan \
  -DCMAKE_C_FLAGS_ASAN="-O1 -g $sanitize" \
  -DCMAKE_CXX_FLAGS_ASAN="-O1 -g $sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS_ASAN="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --target zephrane_core_tests --parallel "${JOBS:-2}"

export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
cd "$build"
# The decoders' own clean-up, with leak detection on (what the system
# libraries keep for the whole process is suppressed).
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}" \
  LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/fuzz/lsan.supp:print_suppressions=0}" \
  ctest --output-on-failure -R 'CodecCleanup' -j "${JOBS:-2}" "$@"
# The corpus run looks for memory errors and undefined behaviour.
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}" \
  ctest --output-on-failure -R 'Hostile|DefinedPixels|BoundedDecoders' -j "${JOBS:-2}" "$@"
