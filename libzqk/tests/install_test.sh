#!/usr/bin/env bash
# Installs the library into a staging folder (DESTDIR) and builds examples/c/to_stdout.c
# against it as an outside program would: with pkg-config, and with a CMake project
# using find_package(zqk), shared and static. Each build must play two seconds.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR PREFIX LIBDIR INCLUDEDIR
set -euo pipefail
build="$1" source="$2" prefix="$3" libdir="$4"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
for component in libzqk libzqk-dev; do
  DESTDIR="$stage/root" cmake --install "$build" --component "$component" >/dev/null
done
root="$stage/root$prefix"
# The runtime under its SONAME, the manual page and the examples C programmers look for.
for file in "$libdir/libzqk.so.1" share/man/man3/zqk.3.gz share/doc/zqk/examples/to_stdout.c \
            share/doc/zqk/examples/play_sdl.c share/doc/zqk/examples/sunrise.zqk; do
  if [ ! -e "$root/$file" ]; then
    echo "the install lacks $file" >&2
    exit 1
  fi
done
example="$source/examples/c/to_stdout.c"
song="$source/examples/sunrise.zqk"

# Two seconds at 48000 Hz of 16-bit stereo.
plays() {
  local bytes
  bytes="$(LD_LIBRARY_PATH="$root/$libdir" "$@" "$song" 48000 2 | wc -c)"
  if [ "$bytes" != 384000 ]; then
    echo "$* wrote $bytes bytes, expected 384000" >&2
    return 1
  fi
}

export PKG_CONFIG_PATH="$root/$libdir/pkgconfig" PKG_CONFIG_SYSROOT_DIR="$stage/root"
cc -std=c99 -Wall -Werror -o "$stage/pc" "$example" $(pkg-config --cflags --libs zqk)
plays "$stage/pc"
cc -std=c99 -Wall -Werror -o "$stage/pc_static" "$example" $(pkg-config --cflags zqk) \
   "$root/$libdir/libzqk.a" $(pkg-config --libs --static zqk | sed 's/-lzqk//')
plays "$stage/pc_static"
if ldd "$stage/pc_static" | grep -q libzqk; then
  echo "the static build still needs libzqk.so" >&2
  exit 1
fi

cmake -S "$source/libzqk/tests/install_project" -B "$stage/cmake" -DCMAKE_PREFIX_PATH="$root" \
      -DZQK_EXAMPLE="$example" >/dev/null
cmake --build "$stage/cmake" >/dev/null
plays "$stage/cmake/to_stdout"
plays "$stage/cmake/to_stdout_static"
echo "installed library builds and plays with pkg-config and with find_package"
