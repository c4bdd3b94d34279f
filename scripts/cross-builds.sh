#!/usr/bin/env bash
# The two cross builds of the portable core (song, sound, the editor's state, display,
# shell, history, recovery and interaction, -Werror) and the library, and the WebAssembly
# tests: build-wasm (wasm32-wasi: zqk.wasm and the core's tests, the frame handlers'
# included, run under node) and build-mingw (x86_64-w64-mingw32: libzqk.dll). Then zqk.wasm renders every
# demo song, compared sample for sample with the native `zqk render` of build/.
# Usage: scripts/cross-builds.sh [NATIVE-ZQK-PROGRAM]   (default build/tools/zqk/zqk)
set -euo pipefail
cd "$(dirname "$0")/.."
zqk_program="${1:-build/tools/zqk/zqk}"
jobs="$(nproc)"

cmake -S . -B build-wasm -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/wasm32-wasi.cmake \
      -DCMAKE_BUILD_TYPE=Release -DZQK_WERROR=ON >/dev/null
cmake --build build-wasm -j"$jobs"
ctest --test-dir build-wasm --output-on-failure -j"$jobs"

cmake -S . -B build-mingw -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
      -DCMAKE_BUILD_TYPE=Release -DZQK_WERROR=ON >/dev/null
cmake --build build-mingw -j"$jobs"

node --no-warnings tests/wasm/render_songs.mjs build-wasm/libzqk/zqk.wasm "$zqk_program" examples/*.zqk
wasm="build-wasm/libzqk/zqk.wasm"
echo "zqk.wasm: $(stat -c %s "$wasm") bytes, $(gzip -9c "$wasm" | wc -c) gzipped"
