#!/usr/bin/env bash
# Sets everything up, builds, and starts the editor on a demo song.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
song="${1:-examples/sunrise.zqk}"
work="${XDG_DATA_HOME:-$HOME/.local/share}/zqk"
mkdir -p "$work"
# Edit a copy, so the bundled demo stays as it came.
[ -e "$work/$(basename "$song")" ] || cp "$song" "$work/"
exec ./build/editor/shell/editor "$work/$(basename "$song")"
