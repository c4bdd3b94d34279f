#!/bin/bash
# End-to-end test of the editor's playback under Xvfb with openbox: play a locked song
# with notes on every step, record the output through SDL's disk driver, stop, close;
# the recording must equal the offline render of the song in the editor's forms from
# the first note on. Prints the figures it measured.
#   editor_playback_e2e.sh EDITOR HELPER [WORKDIR]
set -u
editor=$1
helper=$2
work=${3:-$(mktemp -d /tmp/editor-playback-e2e.XXXXXX)}
mkdir -p "$work"
log() { echo "[editor_playback_e2e] $*"; }
fail() { log "FAIL: $*"; exit 1; }

here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/editor_ui.sh"
desktop_start

song=$work/steps.zqk
"$helper" song "$song" || fail "cannot write the test song"
raw=$work/out.raw
rm -f "$raw"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$raw ZQK_AUDIO_STATS=1

start_editor "$song" editor.log
skip_splash
move_cursor 568 420   # play
xdotool click 1
sleep 4
move_cursor 616 420   # stop
xdotool click 1
sleep 0.5
xdotool key Escape    # a locked song closes without the save dialog
wait_editor_end 0

"$helper" check "$raw" "$song" 2.5 | sed 's/^/[editor_playback_e2e] /'
[ "${PIPESTATUS[0]}" = 0 ] || fail "recorded audio"
grep '^audio:' "$work/editor.log" | sed 's/^/[editor_playback_e2e] figure: /'
log "passed"
