#!/usr/bin/env bash
# Builds everything `cmake --install` installs (the three programs, the library, the
# manual pages) as a Release build, without tests or benchmarks.
# usage: scripts/build-programs.sh [BUILD_DIR]   (default: build, the folder test.sh uses)
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$source_dir/build}"
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target installable
