#!/bin/bash
# End-to-end test of editing a demo song under Xvfb with openbox: start the editor on a
# copy of the song, click the splash away, toggle two notes and set a pan with the mouse,
# press Escape, accept the save dialog; the saved file must equal the original except
# for exactly those step words, which must hold the expected values.
#   editor_song_e2e.sh EDITOR SONG [WORKDIR]
set -u
editor=$1
original=$2

here=$(dirname "$0")
. "$here/desktop.sh"
e2e_setup "${3:-}"
. "$here/editor_ui.sh"
desktop_start
export SDL_AUDIODRIVER=dummy

song=$work/song.zqk
cp "$original" "$song" || fail "cannot copy $original"

# Little-endian 32-bit word at a byte offset of a file.
word_at() { od -An -tu4 -j "$2" -N 4 "$1" | tr -d ' '; }
header=1048
size=$(word_at "$original" 20)
[ "$(stat -c %s "$original")" = $(( header + 4 * 4 * size )) ] || fail "unexpected file size"
[ "$size" -ge 48 ] || fail "the song is shorter than one page"
step_word() { word_at "$original" $(( header + 4 * $1 )); }  # track I

# What to edit on the first page of track I, chosen from the song itself: remove the
# lowest note of the first step that has one, add a note to the first empty step, and
# give step 5 a pan it does not have yet.
for ((s = 0; s < 48; s++)); do
  w=$(step_word $s)
  if [ -z "${full:-}" ] && (( w & 0xFFFFFF )); then
    full=$s
    for ((k = 0; k < 24; k++)); do (( w >> k & 1 )) && { fullKey=$k; break; }; done
  fi
  if [ -z "${empty:-}" ] && ! (( w & 0xFFFFFF )); then empty=$s; fi
done
[ -n "${full:-}" ] && [ -n "${empty:-}" ] || fail "no step with a note and no empty step on the first page"
emptyKey=12
panStep=5
if (( $(step_word $panStep) >> 24 == 6 )); then panCode=2; else panCode=6; fi

declare -A expected
for s in $full $empty $panStep; do expected[$s]=$(step_word $s); done
expected[$full]=$(( expected[$full] ^ (1 << fullKey) ))
expected[$empty]=$(( expected[$empty] ^ (1 << emptyKey) ))
expected[$panStep]=$(( (expected[$panStep] & 0xFFFFFF) | panCode << 24 ))
log "edits: step $full key $fullKey off, step $empty key $emptyKey on, step $panStep pan $panCode"

# The expected file: the original with those words replaced.
cp "$original" "$work/expected.zqk"
for s in "${!expected[@]}"; do
  v=${expected[$s]}
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) $((v >> 24 & 255)))" |
    dd of="$work/expected.zqk" bs=1 seek=$(( header + 4 * s )) conv=notrunc status=none
done
cmp -s "$original" "$work/expected.zqk" && fail "the edits would change nothing"

start_editor "$song" editor.log
skip_splash

# Click near the lower right corner of a 12x12 cell (strictly inside it) and wait for
# the cell's picture to change above and left of the cursor's tip.
edit_cell() {  # left top
  click_and_see $(( $1 + 9 )) $(( $2 + 9 )) "$1" "$2" 9 9
}
edit_cell "$(cell_left $full)" "$(key_top $fullKey)"
edit_cell "$(cell_left $empty)" "$(key_top $emptyKey)"
edit_cell "$(cell_left $panStep)" "$(pan_top $panCode)"
screenshot "$work/edited.png"

close_with Return

if ! cmp -s "$work/expected.zqk" "$song"; then
  cmp -l "$work/expected.zqk" "$song" | head -20 | sed 's/^/[editor_song_e2e]   offset, expected, saved (octal): /'
  [ "$(stat -c %s "$song")" = "$(stat -c %s "$original")" ] || log "the saved file has another size"
  fail "the saved song differs from the expected one"
fi
log "passed"
