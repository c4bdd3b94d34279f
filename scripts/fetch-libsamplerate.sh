#!/usr/bin/env bash
# Fetches Debian's source of libsamplerate (the version the desktop library links) into
# build-deps/, for the WebAssembly build of zqk.wasm, which compiles it for the browser.
# Uses apt with a private source list and state, so the machine's apt setup is untouched;
# apt checks the tarball against Debian's signed index.
set -euo pipefail
cd "$(dirname "$0")/.."
version=0.2.2
target="build-deps/libsamplerate-$version"
[ -f "$target/src/samplerate.c" ] && exit 0

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/parts" "$work/lists/partial" "$work/cache" "$work/source"
# The Debian archive this machine's apt already uses, asked for source packages instead.
awk 'BEGIN { RS = ""; ORS = "\n\n" } /debian-archive-keyring/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
  /etc/apt/sources.list.d/*.sources > "$work/parts/debian-source.sources" 2>/dev/null || true
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list > "$work/parts/debian-source.list"
fi
apt_private=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/parts"
             -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache"
             -o APT::Sandbox::User=root)
apt-get "${apt_private[@]}" update -qq
(cd "$work/source" && apt-get "${apt_private[@]}" source --download-only -qq "libsamplerate0=$version-3")
mkdir -p build-deps
tar -xzf "$work/source/libsamplerate_$version.orig.tar.gz" -C build-deps
echo "libsamplerate $version source in $target" >&2
