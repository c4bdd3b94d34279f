#!/usr/bin/env bash
# Sets everything up, builds, and runs the tests.
#   ./test.sh          the normal build (Release, warnings as errors) and every unit,
#                      golden-image and end-to-end test; the WebAssembly and Windows
#                      cross builds, the tests in WebAssembly under node and its
#                      renders of the demo songs against `zqk render`
#   ./test.sh --full   also the sanitizer build (clang, AddressSanitizer and
#                      UndefinedBehaviorSanitizer) with the same tests but the end-to-end
#                      ones, the fuzz targets (ZQK_FUZZ_SECONDS each, default 60) and the
#                      ThreadSanitizer run
# Any failing stage stops the script with a failure status.
set -euo pipefail
cd "$(dirname "$0")"
full=0
case "${1:-}" in
  "") ;;
  --full) full=1 ;;
  *) echo "usage: ./test.sh [--full]" >&2; exit 2 ;;
esac
bash scripts/setup.sh
jobs="$(nproc)"
export LANG=C.UTF-8 GSETTINGS_BACKEND=memory SDL_AUDIODRIVER=dummy
start=$SECONDS
stage() { echo "== $* ($(( SECONDS - start )) s) =="; }

stage "normal build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZQK_WERROR=ON -DZQK_BENCHMARKS=ON -DBUILD_TESTING=ON >/dev/null
cmake --build build -j"$jobs"
stage "unit, golden-image and end-to-end tests"
ctest --test-dir build --output-on-failure -j"$jobs" | tee build/ctest.log
count() { grep -o 'out of [0-9]*' "$1" | tail -1 | grep -o '[0-9]*'; }
passed=$(count build/ctest.log)

stage "cross builds: WebAssembly (with its tests under node) and Windows"
bash scripts/cross-builds.sh build/tools/zqk/zqk | tee build/cross.log
passed=$(( passed + $(count build/cross.log) ))

if [ "$full" -eq 1 ]; then
  stage "sanitizer build: clang, AddressSanitizer + UndefinedBehaviorSanitizer, fuzz targets"
  . scripts/sanitizer-build.sh
  configure_sanitizer_build
  cmake --build "$sanitizer_build" -j"$jobs"
  stage "the tests again under the sanitizers"
  ctest --test-dir "$sanitizer_build" --output-on-failure -j"$jobs" -LE e2e | tee "$sanitizer_build/ctest.log"
  passed=$(( passed + $(count "$sanitizer_build/ctest.log") ))

  stage "fuzz targets, ${ZQK_FUZZ_SECONDS:-60} s each"
  bash scripts/fuzz.sh "${ZQK_FUZZ_SECONDS:-60}"

  stage "ThreadSanitizer: the engines with their audio and timer threads running"
  bash scripts/tsan.sh
fi

stage "done"
echo "tests: $passed passed, 0 failed"
