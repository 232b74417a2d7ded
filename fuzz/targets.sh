# What every fuzz script needs to know of the targets, said once: sourced by
# scripts/fuzz.sh (fuzzing rounds), scripts/fuzz-replay.sh (the replay CI
# runs) and scripts/asan-corpus.sh. Expects $root (the checkout) to be set.

# clang and its sanitizer and libFuzzer runtimes, installed when missing.
install_clang_sanitizers() {
  local need=()
  command -v clang++ >/dev/null || need+=(clang)
  compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null ||
    need+=(libclang-rt-dev)
  [ ${#need[@]} -gt 0 ] || return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
}

fuzz_targets() {
  for src in "$root"/fuzz/fuzz_*.cpp; do basename "$src" .cpp; done
}

# The sample folders a target starts from, beside its kept corpus
# (fuzz/corpus/TARGET).
fuzz_samples() {
  local data="$root/tests/data"
  case "$1" in
    fuzz_jpeg) echo "$data/jpeg $data/exif" ;;
    fuzz_png) echo "$data/png $data/broken" ;;
    fuzz_tiff) echo "$data/tiff $data/broken" ;;
    fuzz_gif) echo "$data/gif" ;;
    fuzz_bmp) echo "$data/bmp" ;;
    fuzz_heif_avif) echo "$data/heif $data/avif" ;;
    fuzz_metadata) echo "$data/metadata $data/exif" ;;
    fuzz_ini) echo "$root/docs/examples" ;;
    fuzz_update_info) echo "" ;;
    fuzz_jpeg2000) echo "$data/jpeg2000" ;;
    fuzz_metafile) echo "$data/metafile" ;;
    fuzz_all_codecs) echo "$data/broken" ;;
    *) echo "$data/${1#fuzz_}" ;;
  esac
}

# The largest input a round makes: small inputs run hundreds of times
# faster under the sanitizers, and a few KB reach every header and chunk.
fuzz_max_len() {
  case "$1" in
    fuzz_ini | fuzz_update_info) echo 16384 ;;
    fuzz_tiff | fuzz_bmp) echo 16384 ;;
    fuzz_jpeg | fuzz_metadata | fuzz_raw | fuzz_dicom) echo 65536 ;;
    *) echo 32768 ;;
  esac
}

# Configures the fuzz build: clang, coverage and the sanitizers over our own
# code, no tests or benchmarks.
fuzz_configure() {
  local generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$root" -B "$1" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZEPHRANE_FUZZ=ON \
    -DZEPHRANE_BUILD_TESTS=OFF -DZEPHRANE_BUILD_BENCHMARKS=OFF >/dev/null
}

# Sanitizer settings of both: leaks are findings (a damaged file must leak
# nothing); what the system libraries keep for the whole process is not.
fuzz_sanitizer_env() {
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/fuzz/lsan.supp:print_suppressions=0}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  export QT_QPA_PLATFORM=offscreen
}

# The rounds so far (fuzz/rounds.tsv) added up per target, as the README's
# Reliability table shows them: wall hours, CPU hours (of the rounds that
# measured it; "-" where none did), executions, the highest coverage, and
# findings.
fuzz_totals() {
  echo "| Target | Wall hours | CPU hours | Executions | Coverage | Findings |"
  echo "|---|---|---|---|---|---|"
  awk -F'\t' 'NR > 1 {
      s[$2] += $3; e[$2] += $4; f[$2] += $6; if ($5 > c[$2]) c[$2] = $5
      if ($7 != "") { u[$2] += $7; m[$2] = 1 }
    }
    END {
      for (t in s) {
        cpu = m[t] ? sprintf("%.2f", u[t] / 3600) : "-"
        printf "| %s | %.2f | %s | %d | %d | %d |\n", t, s[t] / 3600, cpu, e[t], c[t], f[t]
      }
    }' "$root/fuzz/rounds.tsv" | sort
}
