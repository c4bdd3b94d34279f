#!/bin/bash
# End-to-end test of Ctrl+S and of recovery copies under Xvfb with openbox:
#  1. edit, Ctrl+S: the file holds the edit while the editor is still open;
#  2. edit, kill the editor with SIGKILL once its recovery copy is written, start it
#     again: it asks to restore; Return (yes), Escape, save: the file holds the edit
#     and the copy is gone;
#  3. the same, answering Escape (no): the file is unchanged and the copy is gone.
#   editor_recovery_e2e.sh EDITOR HELPER [WORKDIR]
set -u
editor=$1
helper=$2
work=${3:-$(mktemp -d /tmp/editor-recovery-e2e.XXXXXX)}
mkdir -p "$work"
log() { echo "[editor_recovery_e2e] $*"; }
fail() { log "FAIL: $*"; exit 1; }

here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/editor_ui.sh"
desktop_start
export SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$work/state"
copies="$XDG_STATE_HOME/zqk/recovery"

song=$work/tune.zqk
"$helper" new "$song" || fail "cannot write the test song"
notes() { "$helper" show "$song"; }
copy_count() { find "$copies" -name '*.zqkr' 2>/dev/null | wc -l; }
alive() { kill -0 "$epid" 2>/dev/null; }

# Toggles the note of key K at step S and waits until the cell shows it.
toggle() { click_and_see $(( $(cell_left $1) + 9 )) $(( $(key_top $2) + 9 )) "$(cell_left $1)" "$(key_top $2)" 9 9; }

# Closes the editor with Escape and answers the save dialog with KEY (Return or Escape).
close_with() {
  xdotool key Escape
  local dialog
  dialog=$(wait_window 'ファイルの保存' 20) || fail "the save dialog did not appear"
  focus_window "$dialog" || fail "the save dialog did not get the focus"
  xdotool key "$1"
  wait_editor_end 0
}

# Edits, waits for the recovery copy, kills the editor.
edit_and_kill() {  # step key
  start_editor "$song" "$3"
  skip_splash
  toggle "$1" "$2"
  desktop_poll 20 eval '[ "$(copy_count)" = 1 ]' || fail "no recovery copy was written"
  kill -KILL "$epid"
  wait_exit $tpid 20 || fail "the killed editor did not end"
}

# Starts the editor and answers the restore question with KEY.
answer_restore() {  # key log
  timeout -k 5 120 "$editor" "$song" >"$work/$2" 2>&1 &
  tpid=$!
  desktop_track $tpid
  local box
  box=$(wait_window 'Recovery' 30) || fail "the editor did not ask to restore"
  screenshot "$work/question-$1.png"
  focus_window "$box" || fail "the question did not get the focus"
  xdotool key "$1"
  wid=$(window_of_pid $tpid) || fail "the editor window did not appear after the question"
  epid=$(pgrep -P $tpid | head -1)
}

# 1. Ctrl+S while open.
start_editor "$song" editor1.log
skip_splash
toggle 0 0
xdotool key ctrl+s
desktop_poll 15 eval '[ "$(notes)" = "flags=80 notes=1" ]' || fail "Ctrl+S did not write the edit: $(notes)"
alive || fail "the editor closed on Ctrl+S"
[ "$(copy_count)" = 0 ] || fail "a recovery copy is left after the save"
close_with Escape
[ "$(notes)" = "flags=80 notes=1" ] || fail "declining the closing save changed the file"
log "Ctrl+S: passed"

# 2. Killed, restored.
edit_and_kill 1 1 editor2.log
[ "$(notes)" = "flags=80 notes=1" ] || fail "the killed editor changed the file"
answer_restore Return editor3.log
skip_splash
close_with Return
[ "$(notes)" = "flags=80 notes=2" ] || fail "the restored edit was not saved: $(notes)"
[ "$(copy_count)" = 0 ] || fail "the recovery copy is left after the save"
log "restore: passed"

# 3. Killed, not restored.
cp "$song" "$work/before.zqk"
edit_and_kill 2 2 editor4.log
answer_restore Escape editor5.log
skip_splash
cmp -s "$song" "$work/before.zqk" || fail "declining the restore changed the file"
[ "$(copy_count)" = 0 ] || fail "the declined recovery copy is still there"
close_with Escape
cmp -s "$song" "$work/before.zqk" || fail "the file changed"
log "decline: passed"
log "passed"
