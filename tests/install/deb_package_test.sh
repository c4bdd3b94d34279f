#!/usr/bin/env bash
# Builds the Debian packages with CPack (zqk, libzqk1, libzqk-dev), checks their
# dependencies and contents, runs lintian (no errors allowed), then, as root, installs
# them with dpkg, runs the installed zqk, builds and runs examples/c/to_stdout.c against
# the installed library with pkg-config, and removes them again. Meant for CI on a
# throwaway machine: the install step changes /usr.
# usage: deb_package_test.sh BUILD_DIR VERSION SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
source=$(cd "$3" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-architecture file lintian cc pkg-config; do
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
deb=$(ls "$work"/out/zqk_"$version"_*.deb 2>/dev/null | head -n 1 || true)
[ -n "$deb" ] || { cat "$work/cpack.log"; fail "no zqk_${version}_*.deb was made"; }
echo "package: $(basename "$deb")"
libdeb=$(ls "$work"/out/libzqk1_"$version"_*.deb 2>/dev/null | head -n 1 || true)
devdeb=$(ls "$work"/out/libzqk-dev_"$version"_*.deb 2>/dev/null | head -n 1 || true)
[ -n "$libdeb" ] && [ -n "$devdeb" ] || { ls "$work/out"; fail "no libzqk1 and libzqk-dev packages were made"; }
echo "packages: $(basename "$libdeb") $(basename "$devdeb")"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=/usr/lib/$multiarch
contents() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's#^\./#/#'; }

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
if grep -q 'libzqk\|zqk\.h$' "$work/contents"; then fail "the zqk package carries library files"; fi

# The runtime library: the .so.1 in the multiarch folder, its shlibs entry, the ldconfig
# trigger; the link name and everything for building belong to -dev.
contents "$libdeb" >"$work/lib-contents"
for path in "$libdir/libzqk.so.1" /usr/share/doc/libzqk1/copyright; do
  grep -qx "$path" "$work/lib-contents" || fail "$path is not in libzqk1"
done
if grep -Eq 'libzqk\.(so|a)$|\.h$|\.pc$' "$work/lib-contents"; then fail "libzqk1 carries development files"; fi
dpkg-deb -I "$libdeb" shlibs | grep -qx "libzqk 1 libzqk1 (>= $version)" || fail "libzqk1 has no shlibs entry for libzqk.so.1"
dpkg-deb -I "$libdeb" triggers | grep -qx "activate-noawait ldconfig" || fail "libzqk1 does not trigger ldconfig"
dpkg-deb -f "$libdeb" Depends | grep -q libsamplerate0 || fail "libzqk1 Depends does not name libsamplerate0 (shlibdeps)"
contents "$devdeb" >"$work/dev-contents"
for path in /usr/include/zqk.h "$libdir/libzqk.so" "$libdir/libzqk.a" "$libdir/pkgconfig/zqk.pc" \
            "$libdir/cmake/zqk/zqkConfig.cmake" /usr/share/doc/libzqk-dev/copyright \
            /usr/share/man/man3/zqk.3.gz /usr/share/doc/zqk/examples/to_stdout.c \
            /usr/share/doc/zqk/examples/play_sdl.c /usr/share/doc/zqk/examples/sunrise.zqk; do
  grep -qx "$path" "$work/dev-contents" || fail "$path is not in libzqk-dev"
done
dpkg-deb -f "$devdeb" Depends | grep -q "libzqk1 (= $version)" || fail "libzqk-dev does not depend on libzqk1 (= $version)"

# lintian as root would complain about being root; it runs its checks all the same.
for package in "$deb" "$libdeb" "$devdeb"; do
  lintian --fail-on error --tag-display-limit 0 "$package" | tee "$work/lintian.log" || fail "lintian reports errors"
  if grep -q '^E:' "$work/lintian.log"; then fail "lintian reports errors in $(basename "$package")"; fi
done
echo "lintian: no errors"

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: the package was built and checked; installing it with dpkg needs root"
  exit 77
fi
for name in zqk libzqk1 libzqk-dev; do
  if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; then
    echo "SKIPPED: a $name package is already installed on this machine; not replacing it"
    exit 77
  fi
done
remove() { dpkg -r libzqk-dev zqk libzqk1 >"$work/dpkg-r.log" 2>&1; }
dpkg -i "$deb" "$libdeb" "$devdeb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; remove || true; fail "dpkg -i"; }
answer=$(/usr/bin/zqk --version) || true
# The example, built as a user of the -dev package would: one pkg-config line.
built=yes
cc -std=c99 -Wall -Werror -o "$work/to_stdout" "$source/examples/c/to_stdout.c" $(pkg-config --cflags --libs zqk) \
  >"$work/cc.log" 2>&1 || built=no
bytes=0
if [ "$built" = yes ]; then bytes=$("$work/to_stdout" "$source/examples/sunrise.zqk" 48000 1 | wc -c) || bytes=0; fi
remove || { cat "$work/dpkg-r.log"; fail "dpkg -r"; }
[ "$answer" = "zqk (ZQK Studio) $version" ] || fail "installed zqk --version says '$answer'"
[ "$built" = yes ] || { cat "$work/cc.log"; fail "to_stdout.c does not build against the installed libzqk-dev"; }
# One second of 48000 Hz 16-bit stereo.
[ "$bytes" -eq 192000 ] || fail "the installed example wrote $bytes bytes, not 192000"
for path in /usr/bin/zqk /usr/bin/zqk-editor /usr/share/applications/org.zqkstudio.Editor.desktop \
            "$libdir/libzqk.so.1" /usr/include/zqk.h "$libdir/pkgconfig/zqk.pc"; do
  [ ! -e "$path" ] || fail "$path is still there after dpkg -r"
done
echo "installed, ran zqk --version, built and ran to_stdout with pkg-config, removed: ok"
