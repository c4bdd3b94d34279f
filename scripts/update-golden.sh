#!/usr/bin/env bash
# Rewrites the golden screen images (editor/display/golden/*.png, and the web player's
# page, web/golden/player_page.png, where Chromium is installed) from the current
# artwork and drawing code, after a deliberate change. Review the new pictures before
# committing them.
# Usage: scripts/update-golden.sh [build-dir]   (default: build-golden)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-golden}"

cmake -S "$root" -B "$build" -DZQK_GUI=OFF -DZQK_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target golden_screens_test -j2
ZQK_UPDATE_GOLDEN=1 "$build/editor/display/golden_screens_test"
# The new images must now pass as they are.
"$build/editor/display/golden_screens_test"
if [ -x /usr/bin/chromium ] && [ -d "$root/tests/web/node_modules/puppeteer-core" ]; then
  cmake --build "$build" --target web_site -j2
  ZQK_UPDATE_GOLDEN=1 node "$root/tests/web/golden_page.test.mjs" "$build/site" "$root/web/golden/player_page.png"
  node "$root/tests/web/golden_page.test.mjs" "$build/site" "$root/web/golden/player_page.png"
fi
git -C "$root" status --short -- editor/display/golden web/golden
