#!/bin/bash
# End-to-end test of MIDI keyboards without hardware: JACK with its dummy driver, the
# editor's port "ZQK Editor", and a test keyboard playing note-ons into it. The notes
# land on Track I step by step (one out of range changes nothing), Ctrl+S saves them
# byte for byte, and the editor's own timing (ZQK_AUDIO_STATS) from the event's arrival
# to the end of the callback that mixed the note stays within one frame and one buffer.
# Where the ALSA sequencer exists (/dev/snd/seq), the same runs through ALSA.
#   editor_midi_e2e.sh EDITOR HELPER SENDER [WORKDIR]
set -u
editor=$1
helper=$2
sender=$3
work=${4:-$(mktemp -d /tmp/editor-midi-e2e.XXXXXX)}
mkdir -p "$work"
log() { echo "[editor_midi_e2e] $*"; }
fail() { log "FAIL: $*"; exit 1; }

here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/editor_ui.sh"
desktop_start
export SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$work/state" ZQK_AUDIO_STATS=1

put_word() {  # file track step value
  local v=$4
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) $((v >> 24 & 255)))" |
    dd of="$1" bs=1 seek=$(( 1048 + 4 * (256 * $2 + $3) )) conv=notrunc status=none
}

# Track I of a new song is at octave 3: MIDI note 60 is its row 0. 59 is below it.
notes=(60:100 64:90 59:100 67:127 72:64 83:100)
rows=(0 4 7 12 23)

run_through() {  # jack|alsa
  local system=$1 song=$work/$1.zqk
  "$helper" new "$song" || fail "cannot write the test song"
  cp "$song" "$work/expected-$system.zqk"
  local i
  for i in "${!rows[@]}"; do put_word "$work/expected-$system.zqk" 0 "$i" $(( 1 << rows[i] )); done
  start_editor "$song" "editor-$system.log"
  skip_splash
  "$sender" "$system" 150 "${notes[@]}" >"$work/sender-$system.log" 2>&1 || {
    cat "$work/sender-$system.log"; fail "$system: the test keyboard could not play"; }
  focus_window "$wid" >/dev/null 2>&1
  xdotool key ctrl+s
  desktop_poll 15 cmp -s "$song" "$work/expected-$system.zqk" || {
    cmp -l "$work/expected-$system.zqk" "$song" | head -10 | sed 's/^/[editor_midi_e2e]   offset, expected, saved (octal): /'
    fail "$system: the saved song differs from the expected one"; }
  xdotool key Escape
  local dialog
  dialog=$(wait_window 'ファイルの保存' 20) || fail "the save dialog did not appear"
  focus_window "$dialog" || fail "the save dialog did not get the focus"
  xdotool key Escape
  wait_editor_end 0

  # The editor's figure for the last note: arrival to the end of its callback.
  local stats buffer figure limit
  stats=$(grep 'audio: MIDI to sound' "$work/editor-$system.log") || {
    cat "$work/editor-$system.log"; fail "$system: the editor reported no MIDI to sound"; }
  buffer=$(sed -n 's/^audio: \([0-9]*\) frames per callback.*/\1/p' "$work/editor-$system.log")
  figure=$(sed -n 's/^audio: MIDI to sound \([0-9.]*\) ms.*/\1/p' <<<"$stats")
  limit=$(awk -v b="$buffer" 'BEGIN { printf "%.2f", 1000 / 60 + 1000 * b / 22050 }')
  log "$system: $stats"
  if grep -q 'real-time priority' "$work/editor-$system.log"; then
    awk -v f="$figure" -v l="$limit" 'BEGIN { exit !(f <= l) }' \
      || fail "$system: MIDI to sound $figure ms, more than one frame and one buffer ($limit ms)"
  else
    # Without real-time priority the machine's load decides; only a gross delay fails.
    awk -v f="$figure" 'BEGIN { exit !(f <= 250) }' || fail "$system: MIDI to sound $figure ms"
    log "$system: no real-time priority, so only a gross delay would fail (goal $limit ms)"
  fi
  log "$system: passed"
}

# JACK with no sound hardware: the dummy driver keeps time.
JACK_NO_AUDIO_RESERVATION=1 jackd -n zqk-e2e-$$ -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
desktop_track $!
export JACK_DEFAULT_SERVER=zqk-e2e-$$
desktop_poll 20 eval 'jack_lsp >/dev/null 2>&1' || { cat "$work/jackd.log"; fail "jackd did not start"; }
run_through jack

if [ -e /dev/snd/seq ]; then
  run_through alsa
else
  log "alsa: skipped (no /dev/snd/seq here)"
fi
log "passed"
