#!/usr/bin/env bash
# Sets everything up, builds the editor, and starts it on a demo song.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
# Only the program it starts: no tests, no benchmarks. The build folder is the one
# test.sh uses, so neither builds twice.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target editor
song="${1:-examples/sunrise.zqk}"
work="${XDG_DATA_HOME:-$HOME/.local/share}/zqk"
mkdir -p "$work"
# Edit a copy, so the bundled demo stays as it came.
[ -e "$work/$(basename "$song")" ] || cp "$song" "$work/"
exec ./build/editor/app/editor "$work/$(basename "$song")"
