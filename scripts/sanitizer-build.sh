# Sourced by test.sh and scripts/fuzz.sh: the one sanitizer build both use. clang++ with
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage: the unit and
# golden-image tests run in it, and so do the fuzz targets and their regression replay.
# The generators (artgen, drumgen, demosongs) are left out: their output is checked in
# the normal build.
sanitizer_build="${ZQK_FUZZ_BUILD:-build-sanitize}"
configure_sanitizer_build() {
  cmake -S . -B "$sanitizer_build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZQK_FUZZ=ON -DZQK_WERROR=ON -DZQK_GENERATORS=OFF -DBUILD_TESTING=ON >/dev/null
}
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
