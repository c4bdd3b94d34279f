#!/bin/bash
# End-to-end test of the editor's playback under Xvfb with openbox: click a note (its
# sound must come within a frame and a buffer, by the editor's own timing, at the stream
# frame it names), play a song with notes on every step, record the output
# through SDL's disk driver, stop, close and save; the recording must equal the offline
# render of the saved song in the editor's forms from the first step on. Prints the
# figures it measured.
#   editor_playback_e2e.sh EDITOR HELPER [WORKDIR]
set -u
editor=$1
helper=$2

here=$(dirname "$0")
. "$here/desktop.sh"
e2e_setup "${3:-}"
. "$here/editor_ui.sh"
desktop_start

song=$work/steps.zqk
"$helper" song "$song" || fail "cannot write the test song"
raw=$work/out.raw
rm -f "$raw"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$raw ZQK_AUDIO_STATS=1

start_editor "$song" editor.log
skip_splash
recorded() { stat -c %s "$raw"; }
# A note on the grid (step 20, key 20, free in the song): its preview sounds at once.
move_cursor $(( $(cell_left 20) + 9 )) $(( $(key_top 20) + 9 ))
sleep 0.5
clickAt=$(recorded)
xdotool click 1
sentAt=$(recorded)
sleep 1
"$helper" latency "$raw" "$clickAt" "$sentAt" | sed 's/^/[editor_playback_e2e] figure: /'
[ "${PIPESTATUS[0]}" = 0 ] || fail "click to sound"
move_cursor 568 420   # play
sleep 0.3
playAt=$(recorded)
xdotool click 1
sleep 4
move_cursor 616 420   # stop
xdotool click 1
sleep 0.5
close_with Return

"$helper" check "$raw" "$song" "$playAt" 2.5 | sed 's/^/[editor_playback_e2e] /'
[ "${PIPESTATUS[0]}" = 0 ] || fail "recorded audio"
grep '^audio:' "$work/editor.log" | sed 's/^/[editor_playback_e2e] figure: /'
# The note clicked: track I, key 20.
"$helper" click "$raw" "$song" "$clickAt" 0 20 "$work/editor.log" | sed 's/^/[editor_playback_e2e] figure: /'
[ "${PIPESTATUS[0]}" = 0 ] || fail "click to sound, by the editor's timing"
log "passed"
