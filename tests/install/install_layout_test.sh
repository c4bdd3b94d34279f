#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks what lands there: the programs under
# their own names (never bin/editor or bin/player), entries, icons, MIME type, metadata,
# manual pages, and that the installed programs answer --version with the project version.
# usage: install_layout_test.sh BUILD_DIR VERSION PROGRAM... (the programs this build makes)
set -euo pipefail
build=$1
version=$2
shift 2
programs=("$@")
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
cd "$stage/usr"
find . -type f -o -type l | sort >"$stage/list"
echo "installed:"
sed 's/^/  /' "$stage/list"

fail() { echo "FAIL: $*" >&2; exit 1; }
has() { grep -qx "./$1" "$stage/list" || fail "$1 is not installed"; }

for name in bin/editor bin/player; do
  if grep -qx "./$name" "$stage/list"; then fail "$name would take the place of a system program"; fi
done
for program in "${programs[@]}"; do
  has "bin/$program"
  [ -x "bin/$program" ] || fail "bin/$program is not executable"
  has "share/man/man1/$program.1.gz"
  answer=$(bin/$program --version)
  [ "$answer" = "$program (ZQK Studio) $version" ] || fail "bin/$program --version says '$answer'"
done
has share/metainfo/org.zqkstudio.zqk.metainfo.xml
has share/mime/packages/zqk-song.xml
has share/zqk/instruments/square-lead.zqki
has share/zqk/instruments/triangle-bass.zqki
if [ ${#programs[@]} -eq 1 ]; then
  echo "install layout (zqk alone, built without the GUI programs): ok"
  exit 0
fi
has share/locale/ja/LC_MESSAGES/zqk.mo
for id in Editor Player; do
  has "share/applications/org.zqkstudio.$id.desktop"
  has "share/metainfo/org.zqkstudio.$id.metainfo.xml"
done
for size in 16 32 48 64 128 256; do
  for icon in zqk-editor zqk-player; do
    has "share/icons/hicolor/${size}x${size}/apps/$icon.png"
    dims=$(file -b "share/icons/hicolor/${size}x${size}/apps/$icon.png" | grep -o '[0-9]* x [0-9]*')
    [ "$dims" = "$size x $size" ] || fail "$icon at ${size}x${size} is $dims"
  done
done
# Each menu entry starts an installed program and names an installed icon.
for entry in share/applications/*.desktop; do
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  icon_name=$(sed -n 's/^Icon=//p' "$entry")
  has "bin/$exec_name"
  has "share/icons/hicolor/48x48/apps/$icon_name.png"
  if grep -q '^Categories=.*Midi' "$entry"; then fail "$entry claims MIDI"; fi
done
echo "install layout: ok"
