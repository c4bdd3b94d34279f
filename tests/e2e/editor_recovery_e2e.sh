#!/bin/bash
# End-to-end test of Ctrl+S and of recovery copies under Xvfb with openbox:
#  1. edit, Ctrl+S: the file holds the edit while the editor is still open;
#  2. edit, kill the editor with SIGKILL once its recovery copy is written, start it
#     again: it asks to restore; Return (yes), Escape, save: the file holds the edit
#     and the copy is gone;
#  3. the same, answering Escape (no): the file is unchanged and the copy is gone;
#  4. edit, SIGTERM at once: the copy is written and the editor ends within 2 s, with
#     no dialog;
#  5. Escape, Escape (the save dialog cancelled) keeps that copy: the next start offers
#     it again, and saving then writes the edit;
#  6. on a full disk (a small tmpfs): a failed Ctrl+S shows its box, and SIGTERM ends
#     the editor and the box, leaving the copy; then edit, Escape, Save (fails), OK,
#     Cancel: the copy stays;
#  7. a full recovery folder: a sign says so, no box; once there is room again, the next
#     change writes the copy;
#  8. two crashes of a new song never saved: both copies are kept aside, neither over
#     the other.
#   editor_recovery_e2e.sh EDITOR HELPER [WORKDIR]
set -u
editor=$1
helper=$2

here=$(dirname "$0")
. "$here/desktop.sh"
e2e_setup "${3:-}"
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


# Edits, waits for the recovery copy, kills the editor.
edit_and_kill() {  # step key
  start_editor "$song" "$3"
  skip_splash
  toggle "$1" "$2"
  desktop_poll 20 eval '[ "$(copy_count)" = 1 ]' || fail "no recovery copy was written"
  kill -KILL "$epid"
  wait_exit $tpid 20 || fail "the killed editor did not end"
}

# Starts the editor on SONG (default: the test song) and answers the restore question with KEY.
answer_restore() {  # key log [song]
  timeout -k 5 120 "$editor" "${3:-$song}" >"$work/$2" 2>&1 &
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

# 4. SIGTERM right after an edit: the copy at once, no dialog, ended within 2 s.
start_editor "$song" editor6.log
skip_splash
toggle 3 3
term_start=$(date +%s%N)
kill -TERM "$epid"
wait_exit $tpid 10 || fail "SIGTERM did not end the editor (windows: $(visible_windows | paste -sd '|'))"
took=$(( ($(date +%s%N) - term_start) / 1000000 ))
[ "$took" -le 2000 ] || fail "SIGTERM took $took ms to end the editor"
[ "$exit_status" = 0 ] || fail "the editor ended with status $exit_status after SIGTERM"
[ "$(copy_count)" = 1 ] || fail "SIGTERM left no recovery copy"
cmp -s "$song" "$work/before.zqk" || fail "the file changed"
log "SIGTERM: passed ($took ms)"

# 5. Escape, Escape keeps the copy; the next start offers it again.
answer_restore Return editor7.log
skip_splash
close_with Escape
[ "$(copy_count)" = 1 ] || fail "Escape, Escape removed the recovery copy"
cmp -s "$song" "$work/before.zqk" || fail "the file changed"
answer_restore Return editor8.log
skip_splash
close_with Return
[ "$(notes)" = "flags=80 notes=3" ] || fail "the edit kept through Escape, Escape was not saved: $(notes)"
[ "$(copy_count)" = 0 ] || fail "the recovery copy is left after the save"
log "Escape, Escape: passed"

# Small file systems: a tmpfs mounted for the test (root only).
mounts=()
small_fs() {  # folder size
  mkdir -p "$1"
  mount -t tmpfs -o "size=$2" tmpfs "$1" 2>/dev/null || return 1
  mounts+=("$1")
}
fill_fs() { dd if=/dev/zero of="$1/filler" bs=1k >/dev/null 2>&1; sync; }
unmount_all() { local m; for m in "${mounts[@]}"; do umount -l "$m" 2>/dev/null; done; }
trap 'unmount_all; desktop_cleanup' EXIT
if ! small_fs "$work/full" 64k; then
  log "SKIPPED 6-8: cannot mount a tmpfs here (not root?)"
  log "passed"
  exit 0
fi

# 6. A full disk: a failed save then Cancel keeps the copy; SIGTERM ends an open box.
fullsong=$work/full/tune.zqk
cp "$song" "$fullsong"
cp "$fullsong" "$work/full-before.zqk"
start_editor "$fullsong" editor9.log
skip_splash
toggle 5 5
fill_fs "$work/full"
xdotool key ctrl+s
box=$(wait_window 'File error!' 20) || fail "the failed Ctrl+S showed no box"
term_start=$(date +%s%N)
kill -TERM "$epid"
wait_exit $tpid 10 || fail "SIGTERM did not end the editor while its box was open"
took=$(( ($(date +%s%N) - term_start) / 1000000 ))
[ "$took" -le 2000 ] || fail "SIGTERM with a box open took $took ms"
wait_closed "$box" 5 || fail "the message box outlived the editor"
[ "$(copy_count)" = 1 ] || fail "SIGTERM with a box open left no recovery copy"
cmp -s "$fullsong" "$work/full-before.zqk" || fail "the failed save changed the file"
log "SIGTERM with a box open: passed ($took ms)"
answer_restore Return editor10.log "$fullsong"
skip_splash
xdotool key Escape
dialog=$(wait_window 'ファイルの保存' 20) || fail "the save dialog did not appear"
focus_window "$dialog" || fail "the save dialog did not get the focus"
xdotool key Return
box=$(wait_window 'File error!' 20) || fail "the failed save showed no box"
focus_window "$box" || fail "the box did not get the focus"
xdotool key Return
wait_closed "$box" 10 || fail "the box did not close"
dialog=$(wait_window 'ファイルの保存' 20) || fail "the save dialog did not come back"
focus_window "$dialog" || fail "the save dialog did not get the focus again"
xdotool key Escape
wait_editor_end 0
[ "$(copy_count)" = 1 ] || fail "a failed save then Cancel removed the recovery copy"
cmp -s "$fullsong" "$work/full-before.zqk" || fail "the failed save changed the file"
rm -f "$copies"/*.zqkr
log "failed save, Cancel: passed"

# 7. A full recovery folder: a sign, no box, and a new try at the next change.
small_fs "$work/fullstate" 64k || fail "cannot mount a second tmpfs"
fill_fs "$work/fullstate"
XDG_STATE_HOME="$work/fullstate" start_editor "$song" editor11.log
skip_splash
move_cursor 600 200
toggle 6 6
move_cursor 600 200
screenshot "$work/before-sign.png"
wait_screen_change "$work/before-sign.png" 8 || fail "no sign when the recovery copy could not be written"
screenshot "$work/sign.png"
wait_window 'File error!' 1 >/dev/null && fail "a box instead of the sign"
rm -f "$work/fullstate/filler"
toggle 7 7
desktop_poll 15 eval '[ "$(find "$work/fullstate/zqk/recovery" -name "*.zqkr" | wc -l)" = 1 ]' \
  || fail "no copy written at the next change once there was room"
kill -KILL "$epid"
wait_exit $tpid 20 || fail "the killed editor did not end"
log "full recovery folder: passed"

# 8. Two crashes of a new song that was never saved: both copies kept aside.
newsong=$work/never-saved.zqk
# Starts the editor on the missing $newsong and creates it in the open dialog (Return
# on the chooser asks whether to create; Return there says yes).
open_new_song() {  # log
  timeout -k 5 120 "$editor" "$newsong" >"$work/$1" 2>&1 &
  tpid=$!
  desktop_track $tpid
  local w i
  w=$(wait_window 'ファイルの読み込み' 30) || fail "no open dialog for a new song"
  sleep 0.6
  focus_window "$w" || fail "the open dialog did not get the focus"
  xdotool key ctrl+a
  xdotool type --delay 5 "$newsong"
  for i in $(seq 1 15); do
    xdotool key Return
    wait_closed "$w" 1 && return 0
  done
  fail "the open dialog did not create the new song"
}
# The message about a copy kept aside, answered with OK.
answer_kept_aside() {
  local w
  w=$(wait_window 'Recovery' 30) || fail "no message about the copy kept aside"
  focus_window "$w" || fail "the message did not get the focus"
  xdotool key Return
  wait_closed "$w" 10 || fail "the message did not close"
}
crash_new_song() {  # step
  wid=$(window_of_pid $tpid) || fail "the editor window did not appear for the new song"
  epid=$(pgrep -P $tpid | head -1)
  skip_splash
  toggle "$1" "$1"
  desktop_poll 20 eval '[ "$(copy_count)" = 1 ]' || fail "no recovery copy of the new song"
  cp "$(find "$copies" -name '*.zqkr')" "$work/crash-$1.zqkr"
  kill -KILL "$epid"
  wait_exit $tpid 20 || fail "the killed editor did not end"
}
open_new_song editor12.log
crash_new_song 1
open_new_song editor13.log
answer_kept_aside
crash_new_song 2
open_new_song editor14.log
w=$(wait_window 'Recovery' 30) || fail "no message about the second copy kept aside"
# SIGTERM ends the editor and its message.
kill -TERM $(pgrep -P $tpid | head -1)
wait_exit $tpid 10 || fail "SIGTERM did not end the editor at its message"
wait_closed "$w" 5 || fail "the message outlived the editor"
first=$(find "$copies" -name '*.zqkr.broken')
second=$(find "$copies" -name '*.zqkr.2.broken')
[ -n "$first" ] && [ -n "$second" ] || fail "not two copies kept aside: $(ls "$copies")"
cmp -s "$first" "$work/crash-1.zqkr" || fail "the first copy kept aside was replaced"
cmp -s "$second" "$work/crash-2.zqkr" || fail "the second copy kept aside is not the second crash's"
log "two crashes of a new song: passed"
log "passed"
