#!/bin/bash
# End-to-end test of the editor under Xvfb with openbox: open a song from the command
# line, skip the splash, toggle a note, hold P and press Escape, save in the real
# dialog; the file must hold the note and be locked. A second run on the locked song
# must end on Escape without a dialog and leave the file alone.
#   editor_e2e.sh EDITOR HELPER [WORKDIR]
set -u
editor=$1
helper=$2
work=${3:-$(mktemp -d /tmp/editor-e2e.XXXXXX)}
mkdir -p "$work"
log() { echo "[editor_e2e] $*"; }
fail() { log "FAIL: $*"; exit 1; }

. "$(dirname "$0")/../../tests/e2e/desktop.sh"
desktop_start
export SDL_AUDIODRIVER=dummy

song=$work/tune.zqk
"$helper" new "$song" || fail "cannot write the test song"

# Starts the editor on the song; sets tpid (the timeout wrapper) and wid.
start_editor() {
  timeout -k 5 60 "$editor" "$song" >"$work/editor$1.log" 2>&1 &
  tpid=$!
  desktop_track $tpid
  if ! wid=$(window_of_pid $tpid); then
    for p in $(pgrep -P $tpid); do
      log "editor $p in $(cat /proc/$p/wchan), windows: $(xdotool search --pid $p)"
      for w in $(xdotool search --pid $p); do xwininfo -id $w | grep -E "Map State|geometry"; done
    done
    fail "the editor window did not appear"
  fi
}

wait_end() {  # expected status
  wait_exit $tpid 10 || fail "the editor did not end"
  [ $exit_status = "$1" ] || fail "the editor ended with status $exit_status, not $1"
}

# Past the splash: wait for its first picture (the preparation renders all voices
# first), click, and wait for the piano roll's keyboard.
skip_splash() {
  wait_anything || fail "the splash is not shown"
  xdotool mousemove 320 240 click 1
  wait_pixel_not 20 100 '#000000' || fail "the piano roll is not shown after the click"
}

# First run: skip the splash with a click, toggle the note of key 0 at step 0.
start_editor 1
skip_splash
xdotool mousemove 49 298
sleep 0.3  # the cursor follows at the end of a frame; the press is read in the next
xdotool click 1
sleep 0.3
xdotool keydown p
sleep 0.2
xdotool key Escape
dialog=$(wait_window 'ファイルの保存' 10) || fail "the save dialog did not appear"
xdotool keyup p
sleep 0.5
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus "$dialog"
xdotool key Return
wait_end 1
shown=$("$helper" show "$song") || fail "the saved song does not load"
log "saved: $shown"
[ "$shown" = "flags=00 notes=1" ] || fail "expected a locked song with one note, got: $shown"

# Second run: a locked song closes without a dialog and is not written.
cp "$song" "$work/before.zqk"
start_editor 2
skip_splash
xdotool mousemove 100 100
sleep 0.2
xdotool click 1  # a click on the grid changes nothing in a locked song
sleep 0.3
xdotool key Escape
wait_end 1
xdotool search --onlyvisible --name 'ファイルの保存' >/dev/null 2>&1 && fail "a save dialog appeared for a locked song"
cmp -s "$song" "$work/before.zqk" || fail "the locked song was written"
log "passed"
