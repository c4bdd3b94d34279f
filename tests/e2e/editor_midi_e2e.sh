#!/bin/bash
# End-to-end test of MIDI keyboards without hardware: JACK with its dummy driver, the
# editor's port "ZQK Editor", and a test keyboard of ours.
#  1. The keyboard connects to the editor's port and plays: the notes land on Track I
#     step by step (one out of range changes nothing), Ctrl+S saves them byte for byte,
#     and the editor's own timing (ZQK_AUDIO_STATS) from the event's arrival to the end
#     of the callback that mixed the note stays within one frame and one buffer.
#  2. The keyboard is there before the editor starts, named as the ALSA-to-JACK bridge
#     names hardware: the editor connects to it at start; its drum notes, played on
#     Track P, land on their drums, loud or soft by velocity.
# Where the ALSA sequencer exists (/dev/snd/seq), the same runs through ALSA.
#   editor_midi_e2e.sh EDITOR HELPER SENDER [WORKDIR]
set -u
editor=$1
helper=$2
sender=$3

here=$(dirname "$0")
. "$here/desktop.sh"
e2e_setup "${4:-}"
. "$here/editor_ui.sh"
desktop_start
export SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$work/state" ZQK_AUDIO_STATS=1

# Track I of a new song is at octave 3: MIDI note 60 is its row 0. 59 is below it.
notes=(60:100 64:90 59:100 67:127 72:64 83:100)
rows=(0 4 7 12 23)

# Saves with Ctrl+S, waits for the expected bytes, closes declining the save dialog.
save_compare_close() {  # song expected what
  focus_window "$wid" >/dev/null 2>&1
  xdotool key ctrl+s
  desktop_poll 15 cmp -s "$1" "$2" || {
    cmp -l "$2" "$1" | head -10 | sed 's/^/[editor_midi_e2e]   offset, expected, saved (octal): /'
    fail "$3: the saved song differs from the expected one"; }
  close_with Escape
}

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
  save_compare_close "$song" "$work/expected-$system.zqk" "$system"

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

# Kick loud, snare soft, closed hat loud (100), second kick at the border (96: loud).
drum_notes=(36:112 38:80 42:100 35:96)
drum_rows=(0 5 10 2)

found_at_start() {  # jack|alsa
  local system=$1 song=$work/$1-drums.zqk
  "$helper" new "$song" || fail "cannot write the test song"
  cp "$song" "$work/expected-$system-drums.zqk"
  local i
  for i in "${!drum_rows[@]}"; do put_word "$work/expected-$system-drums.zqk" 3 "$i" $(( 1 << drum_rows[i] )); done
  rm -f "$work/keyboard.in"
  mkfifo "$work/keyboard.in"
  "$sender" "$system" 150 --source "${drum_notes[@]}" <"$work/keyboard.in" >"$work/source-$system.log" 2>&1 &
  local spid=$!
  desktop_track $spid
  exec 7>"$work/keyboard.in"
  desktop_poll 20 grep -q ready "$work/source-$system.log" || {
    cat "$work/source-$system.log"; fail "$system: the test keyboard did not start"; }
  start_editor "$song" "editor-$system-drums.log"
  skip_splash
  click_and_see 224 414 194 420 24 2  # Track P's tab: its underline moves there
  echo play >&7
  exec 7>&-
  wait_exit $spid 30 || fail "$system: the test keyboard did not finish"
  [ "$exit_status" = 0 ] || { cat "$work/source-$system.log"; fail "$system: the test keyboard failed"; }
  save_compare_close "$song" "$work/expected-$system-drums.zqk" "$system, connected at start"
  log "$system, connected at start: passed"
}

# JACK with no sound hardware: the dummy driver keeps time.
JACK_NO_AUDIO_RESERVATION=1 jackd -n zqk-e2e-$$ -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
desktop_track $!
export JACK_DEFAULT_SERVER=zqk-e2e-$$
desktop_poll 20 eval 'jack_lsp >/dev/null 2>&1' || { cat "$work/jackd.log"; fail "jackd did not start"; }
run_through jack
found_at_start jack

if [ -e /dev/snd/seq ]; then
  run_through alsa
  found_at_start alsa
else
  log "alsa: skipped (no /dev/snd/seq here)"
fi
log "passed"
