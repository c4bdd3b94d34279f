#!/usr/bin/env bash
# The instrument library's listening check: each instrument plays Track I of a demo song,
# rendered alone (the render's stem of Track I) and drawn as a spectrogram by sox, to
# look at (and listen to) before the library changes.
# Usage: tools/instgen/audition.sh ZQK OUTDIR   (ZQK: the built zqk tool)
set -euo pipefail
zqk="$1"
out="$2"
here="$(cd "$(dirname "$0")/../.." && pwd)"
mkdir -p "$out"
for instrument in "$here"/share/zqk/instruments/*.zqki; do
  name="$(basename "$instrument" .zqki)"
  song="$out/$name.zqk"
  rm -f "$song"
  "$zqk" copy "$here/examples/sunrise.zqk" "$song"
  "$zqk" instrument import "$song" 1 "$instrument" >/dev/null
  "$zqk" render "$song" "$out/$name.wav" --stems --ticks 64 >/dev/null
  sox "$out/$name-1.wav" -n remix 1 spectrogram -x 800 -y 257 -z 90 -t "$name" -o "$out/$name.png"
  echo "$out/$name.png"
done
