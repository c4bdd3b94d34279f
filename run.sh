#!/usr/bin/env bash
# Sets everything up, builds the three programs and the library, and starts the editor
# on a demo song. `cmake --install build` then installs them.
#   ./run.sh [SONG]    the editor on a copy of SONG (default: examples/sunrise.zqk)
#   ./run.sh --web     builds the web editor and player into build-web/site/ (and the npm
#                      package as build-web/zqk-player-VERSION.tgz) and serves them: the
#                      editor at http://127.0.0.1:8000/, the player at /player.html
#                      (port: ZQK_WEB_PORT)
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
if [ "${1:-}" = "--web" ]; then
  # Only the site and its package; no programs, tests or benchmarks.
  cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZQK_GUI=OFF \
        -DZQK_GENERATORS=OFF >/dev/null
  cmake --build build-web -j"$(nproc)" --target web_site
  port="${ZQK_WEB_PORT:-8000}"
  echo "The web editor: http://127.0.0.1:$port/ (Ctrl+C stops the server)"
  echo "The web player: http://127.0.0.1:$port/player.html"
  echo "A song's link: build/tools/zqk/zqk link SONG, or the page's Copy link"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
fi
# What `cmake --install build` installs, and only that: no tests, no benchmarks. The
# build folder is the one test.sh uses, so neither builds twice.
bash scripts/build-programs.sh build
song="${1:-examples/sunrise.zqk}"
work="${XDG_DATA_HOME:-$HOME/.local/share}/zqk"
mkdir -p "$work"
# Edit a copy, so the bundled demo stays as it came.
[ -e "$work/$(basename "$song")" ] || cp "$song" "$work/"
exec ./build/editor/app/editor "$work/$(basename "$song")"
