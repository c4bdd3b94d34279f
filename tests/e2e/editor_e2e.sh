#!/bin/bash
# End-to-end test of the editor under Xvfb with openbox: open a song from the command
# line, skip the splash, toggle a note, hold P and press Escape, save in the real
# dialog; the file must hold the note and be locked. A second run on the locked song
# must end on Escape without a dialog and leave the file alone. Started on a file that
# is not a song, or with the open dialog cancelled, the editor ends with status 1.
#   editor_e2e.sh EDITOR HELPER [WORKDIR]
set -u
editor=$1
helper=$2
shared=$(dirname "$0")
. "$shared/desktop.sh"
e2e_setup "${3:-}"
. "$shared/editor_ui.sh"
desktop_start
export SDL_AUDIODRIVER=dummy

song=$work/tune.zqk
"$helper" new "$song" || fail "cannot write the test song"

# First run: skip the splash with a click, toggle the note of key 0 at step 0 (click
# inside its cell, wait until the cell shows the note), hold P and press Escape.
start_editor "$song" editor1.log
skip_splash
click_and_see 53 301 44 292 9 9
xdotool keydown p
xdotool key Escape
dialog=$(wait_window 'ファイルの保存' 20) || fail "the save dialog did not appear"
xdotool keyup p
focus_window "$dialog" || fail "the save dialog did not get the focus"
xdotool key Return
wait_editor_end 0
shown=$("$helper" show "$song") || fail "the saved song does not load"
log "saved: $shown"
[ "$shown" = "flags=00 notes=1" ] || fail "expected a locked song with one note, got: $shown"

# Second run: a locked song closes without a dialog and is not written. The click on
# the note changes nothing; the cursor drawn at its next place shows that a frame has
# read the click.
cp "$song" "$work/before.zqk"
start_editor "$song" editor2.log
skip_splash
move_cursor 53 301
cell=$(region 44 292 9 9)
xdotool click 1
move_cursor 100 100
[ "$(region 44 292 9 9)" = "$cell" ] || fail "a click changed a locked song's note"
xdotool key Escape
wait_editor_end 0
xdotool search --onlyvisible --name 'ファイルの保存' >/dev/null 2>&1 && fail "a save dialog appeared for a locked song"
cmp -s "$song" "$work/before.zqk" || fail "the locked song was written"

# Without a session the editor ends with status 1: a file that is not a song (after its
# message), and a cancelled open dialog.
printf 'not a song' >"$work/junk.zqk"
timeout -k 5 60 "$editor" "$work/junk.zqk" >"$work/editor3.log" 2>&1 &
tpid=$!
desktop_track $tpid
box=$(wait_window 'File error!' 20) || fail "no invalid-file message for a file that is not a song"
focus_window "$box" || fail "the message box did not get the focus"
xdotool key Return
wait_editor_end 1
timeout -k 5 60 "$editor" >"$work/editor4.log" 2>&1 &
tpid=$!
desktop_track $tpid
dialog=$(wait_window 'ファイルの読み込み' 20) || fail "the open dialog did not appear"
focus_window "$dialog" || fail "the open dialog did not get the focus"
xdotool key Escape
wait_editor_end 1
log "passed"
