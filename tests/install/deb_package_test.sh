#!/usr/bin/env bash
# Builds the Debian package with CPack, checks its dependencies and contents, runs lintian
# (no errors allowed), then, as root, installs it with dpkg, runs the installed zqk and
# removes it again. Meant for CI on a throwaway machine: the install step changes /usr.
# usage: deb_package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
for tool in cpack dpkg-deb dpkg-shlibdeps file lintian; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is missing (Debian packages dpkg-dev, file, lintian; see scripts/setup.sh)"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/zqk_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { cat "$work/cpack.log"; fail "no zqk_${version}_*.deb was made"; }
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libsdl2 libgtk-3 libc6 libstdc++6; do
  echo "$depends" | grep -q "$library" || fail "Depends does not name $library (shlibdeps)"
done
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's#^\./#/#' >"$work/contents"
for path in /usr/bin/zqk /usr/bin/zqk-editor /usr/bin/zqk-player \
            /usr/share/applications/org.zqkstudio.Editor.desktop \
            /usr/share/applications/org.zqkstudio.Player.desktop \
            /usr/share/icons/hicolor/256x256/apps/zqk-editor.png \
            /usr/share/icons/hicolor/16x16/apps/zqk-player.png \
            /usr/share/mime/packages/zqk-song.xml \
            /usr/share/metainfo/org.zqkstudio.Editor.metainfo.xml \
            /usr/share/man/man1/zqk.1.gz /usr/share/man/man1/zqk-editor.1.gz \
            /usr/share/man/man1/zqk-player.1.gz /usr/share/doc/zqk/copyright; do
  grep -qx "$path" "$work/contents" || fail "$path is not in the package"
done
if grep -Eq '^/usr/bin/(editor|player)$' "$work/contents"; then fail "the package installs bin/editor or bin/player"; fi

# lintian as root would complain about being root; it runs its checks all the same.
lintian --fail-on error --tag-display-limit 0 "$deb" | tee "$work/lintian.log" || fail "lintian reports errors"
if grep -q '^E:' "$work/lintian.log"; then fail "lintian reports errors"; fi
echo "lintian: no errors"

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: the package was built and checked; installing it with dpkg needs root"
  exit 77
fi
if dpkg-query -W -f='${Status}' zqk 2>/dev/null | grep -q 'install ok installed'; then
  echo "SKIPPED: a zqk package is already installed on this machine; not replacing it"
  exit 77
fi
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; dpkg -r zqk >/dev/null 2>&1 || true; fail "dpkg -i"; }
answer=$(/usr/bin/zqk --version) || true
dpkg -r zqk >"$work/dpkg-r.log" 2>&1 || { cat "$work/dpkg-r.log"; fail "dpkg -r"; }
[ "$answer" = "zqk (ZQK Studio) $version" ] || fail "installed zqk --version says '$answer'"
for path in /usr/bin/zqk /usr/bin/zqk-editor /usr/share/applications/org.zqkstudio.Editor.desktop; do
  [ ! -e "$path" ] || fail "$path is still there after dpkg -r"
done
echo "installed, ran zqk --version, removed: ok"
