#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need.
# As root it installs what is missing; otherwise it prints the one line to run.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libgtk-3-dev libx11-dev libpng-dev libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  clang-format-14  # the layout every source keeps (the source_format test)
  unifont  # Japanese glyphs that tools/artgen draws its letter sheet from
  xvfb xauth xfonts-base openbox xdotool x11-utils imagemagick zenity fonts-droid-fallback
  desktop-file-utils appstream groff-base dpkg-dev file lintian
  libsndfile1-dev libsamplerate0-dev libogg-dev libflac-dev
  vorbis-tools flac ffmpeg python3-mido timidity freepats
  librtmidi-dev jackd2 libjack-jackd2-dev
  libsmf-dev sox
  gettext locales
  lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32
  googletest binaryen wabt nodejs
  g++-mingw-w64-x86-64-posix
  zlib1g-dev chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# The Japanese locale, in which the programs' tests check their Japanese texts.
has_japanese_locale() { locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; }

# The web tests drive Chromium with puppeteer-core, pinned by tests/web/package-lock.json.
web_dependencies() {
  local folder
  # libsamplerate's source, which zqk.wasm compiles (as root: it asks apt).
  if [ "$(id -u)" -eq 0 ]; then bash "$(dirname "$0")/fetch-libsamplerate.sh"; fi
  folder="$(dirname "$0")/../tests/web"
  if [ ! -d "$folder/node_modules/puppeteer-core" ] && command -v npm >/dev/null; then
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$folder" --no-audit --no-fund --silent
  fi
}
if [ ${#missing[@]} -eq 0 ] && has_japanese_locale; then
  web_dependencies
  exit 0
fi

line="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
# Listed in /etc/locale.gen too, so that a later locale-gen keeps it.
locale_line='(grep -qx "ja_JP.UTF-8 UTF-8" /etc/locale.gen || echo "ja_JP.UTF-8 UTF-8" >>/etc/locale.gen) && locale-gen'
if [ "$(id -u)" -ne 0 ]; then
  if [ ${#missing[@]} -eq 0 ]; then
    # The programs build and run without it: only the tests need it.
    echo "The locale ja_JP.UTF-8, which the end-to-end tests need, is missing. To add it:" >&2
    echo "  sudo sh -c '$locale_line'" >&2
    exit 0
  fi
  echo "Some packages are missing. Run this as root, then start again:" >&2
  echo "  sudo sh -c '$line && $locale_line'" >&2
  exit 1
fi
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if ! has_japanese_locale; then
  echo "Generating the locale ja_JP.UTF-8" >&2
  sh -c "$locale_line"
fi
web_dependencies
