#!/usr/bin/env bash
# Sets everything up, builds the three programs and the library, and starts the editor
# on a demo song. `cmake --install build` then installs them.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
# What `cmake --install build` installs, and only that: no tests, no benchmarks. The
# build folder is the one test.sh uses, so neither builds twice.
bash scripts/build-programs.sh build
song="${1:-examples/sunrise.zqk}"
work="${XDG_DATA_HOME:-$HOME/.local/share}/zqk"
mkdir -p "$work"
# Edit a copy, so the bundled demo stays as it came.
[ -e "$work/$(basename "$song")" ] || cp "$song" "$work/"
exec ./build/editor/app/editor "$work/$(basename "$song")"
