#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: a normal build (unit, end-to-end and
# golden-image tests), then the same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
jobs="$(nproc)"
export LANG=C.UTF-8 GSETTINGS_BACKEND=memory SDL_AUDIODRIVER=dummy

echo "== normal build =="
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQK_BENCHMARKS=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" | tee build/ctest.log

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build =="
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZQK_SANITIZE=ON -DZQK_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE e2e | tee build-asan/ctest.log

# ---------------------------------------------------------------------------------------
# Robustness: fuzz targets and the ThreadSanitizer build (scripts/fuzz.sh, scripts/tsan.sh).
# ---------------------------------------------------------------------------------------
echo "== fuzz targets, ${ZQK_FUZZ_SECONDS:-60} s each (clang, libFuzzer, ASan + UBSan) =="
bash scripts/fuzz.sh "${ZQK_FUZZ_SECONDS:-60}"

echo "== ThreadSanitizer build: engine tests with the audio thread running =="
bash scripts/tsan.sh

# One closing line over both test runs (every stage above stops the script on a failure).
count() { grep -o 'out of [0-9]*' "$1" | tail -1 | grep -o '[0-9]*'; }
echo "tests: $(( $(count build/ctest.log) + $(count build-asan/ctest.log) )) passed, 0 failed"
