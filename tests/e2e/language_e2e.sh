#!/bin/bash
# The editor's message boxes speak the user's language: started on a file that is not a
# song, under LANG=ja_JP.UTF-8 it shows the original Japanese text, under LANG=C the
# English one. Each box is compared pixel for pixel with a box showing the expected text
# as given (drawn by the same SDL code in the same locale), and the two languages differ.
#   language_e2e.sh EDITOR DIALOG_PROBE
set -u
editor=$1
probe=$2

. "$(dirname "$0")/desktop.sh"
e2e_setup
desktop_start
export SDL_AUDIODRIVER=dummy XDG_STATE_HOME=$work/state
printf 'BM not a song' >"$work/picture.zqk"

# box_picture NAME COMMAND...: runs COMMAND, waits for its "File error!" box, saves the
# box's picture as NAME.png, answers it with Return and waits for COMMAND to end.
box_picture() {
  local name=$1 w pid
  shift
  "$@" >"$work/$name.log" 2>&1 &
  pid=$!
  desktop_track $pid
  w=$(wait_window 'File error!' 20) || fail "$name: no message box"
  desktop_poll 10 eval "xwininfo -id $w | grep -q IsViewable" || fail "$name: the box is not shown"
  sleep 0.5  # drawn after it is mapped
  import -window "$w" "$work/$name.png" 2>/dev/null || fail "$name: no picture of the box"
  focus_window "$w" || fail "$name: the box did not get the focus"
  xdotool key Return
  wait_exit $pid 20 || fail "$name: did not end after the box was answered"
}

same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

check_language() {  # LANG value, the text expected in the box
  local lang=$1 text=$2
  unset LC_ALL LC_MESSAGES  # LANG alone decides, as for a user who sets only LANG
  export LANG=$lang
  box_picture "editor-$lang" "$editor" "$work/picture.zqk"
  [ "$exit_status" = 1 ] || fail "$lang: the editor ended with $exit_status, not 1"
  box_picture "expected-$lang" "$probe" box "$text" 'File error!'
  same_picture "$work/editor-$lang.png" "$work/expected-$lang.png" ||
    fail "$lang: the editor's box does not show '$text' (pictures in $work)"
  log "$lang: '$text'"
}

check_language ja_JP.UTF-8 'これは有効なZQKファイルではありません'
check_language C 'This is not a valid ZQK file.'
same_picture "$work/editor-ja_JP.UTF-8.png" "$work/editor-C.png" && fail "both languages show the same box"
log "passed"
