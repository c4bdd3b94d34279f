#!/usr/bin/env bash
# The README's way from a clone to an installed system: the build ./run.sh makes
# (scripts/build-programs.sh, in a fresh folder), then `cmake --install` with the default
# prefix into a scratch DESTDIR. Every program and the library's files must land there,
# and the layout checks of install_layout_test.sh must hold for that build.
# usage: install_path_test.sh SOURCE_DIR VERSION
set -euo pipefail
source_dir=$1
version=$2
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

bash "$source_dir/scripts/build-programs.sh" "$work/build" >"$work/build.log" 2>&1 ||
  { tail -30 "$work/build.log"; fail "scripts/build-programs.sh failed"; }
DESTDIR="$work/stage" cmake --install "$work/build" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install after the run.sh build failed"; }
prefix="$work/stage/usr/local"
for program in zqk-editor zqk-player zqk; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
done
[ -f "$prefix/include/zqk.h" ] || fail "zqk.h is not installed"
for pattern in 'libzqk.so.*' 'libzqk.so' 'libzqk.a' 'zqk.pc'; do
  [ -n "$(find "$prefix" -name "$pattern" -print -quit)" ] || fail "$pattern is not installed"
done
# No tests or benchmarks were built on the way.
if find "$work/build" -name '*_test' -type f -perm -u+x | grep -q .; then
  fail "the run.sh build made test programs"
fi
"$here/install_layout_test.sh" "$work/build" "$version" zqk zqk-editor zqk-player
echo "install path: ok"
