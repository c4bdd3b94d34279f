#!/bin/bash
# End-to-end test of the editor's help: F1 shows the help page exactly as its golden
# image has it; any key, a click and Escape each close it (Escape without closing the
# editor); the "?" button opens it too; resting on the play button shows its tip, and
# Track P names its drums, both as in their golden image. All that in English; then,
# under a Japanese locale, F1's page as its Japanese golden image has it.
#   editor_help_e2e.sh EDITOR SONG GOLDEN_DIR
set -u
editor=$1
original=$2
golden=$3

here=$(dirname "$0")
. "$here/desktop.sh"
e2e_setup
. "$here/editor_ui.sh"
desktop_start
export SDL_AUDIODRIVER=dummy XDG_STATE_HOME=$work/state
cp "$original" "$work/song.zqk"

# crop_same FILE GEOMETRY: the screen and the golden FILE agree in that rectangle.
crop_same() {
  screenshot "$work/screen.png"
  convert "$work/screen.png" -crop "$2" +repage "$work/screen-crop.png"
  convert "$golden/$1" -crop "$2" +repage "$work/golden-crop.png"
  [ "$(compare -metric AE "$work/screen-crop.png" "$work/golden-crop.png" null: 2>&1)" = 0 ]
}
page=624x464+8+8           # the help page's plate
help_shown() { crop_same help_page.png $page; }
# A pixel of the plate's dark fill where the roll shows a keyboard key.
help_gone() { [ "$(pixel 20 100)" != "$(convert "$golden/help_page.png" -crop 1x1+20+100 txt:- | awk 'NR==2 {print $3}')" ]; }

# The desktop's messages are Japanese; the English screens first.
export LC_MESSAGES=C.UTF-8
start_editor "$work/song.zqk" editor.log
skip_splash
move_cursor 636 476

# F1, then a letter key.
xdotool key F1
desktop_poll 10 help_shown || fail "F1 did not show the help page as in help_page.png (see $work)"
log "F1: the help page matches its golden image"
xdotool key x
desktop_poll 10 help_gone || fail "a key did not close the help page"
# F1, then a click (which must not act on the roll beneath).
xdotool key F1
desktop_poll 10 help_shown || fail "F1 did not show the help page again"
xdotool click 1
desktop_poll 10 help_gone || fail "a click did not close the help page"
# F1, then Escape: the page closes, the editor stays and asks nothing.
xdotool key F1
desktop_poll 10 help_shown || fail "F1 did not show the help page a third time"
xdotool key Escape
desktop_poll 10 help_gone || fail "Escape did not close the help page"
sleep 1
kill -0 $epid 2>/dev/null || fail "Escape on the help page closed the editor"
xwininfo -name 'ファイルの保存' >/dev/null 2>&1 && fail "Escape on the help page opened the save dialog"
# The "?" button (bottom middle of the buttons).
move_cursor 568 468
xdotool click 1
move_cursor 636 476
desktop_poll 10 help_shown || fail "the '?' button did not show the help page"
xdotool key space
desktop_poll 10 help_gone || fail "Space did not close the help page"
log "a key, a click and Escape close it; the '?' button opens it"

# Track P's drum names (the notes of the first step reach 1 px into the column), and
# the play button's tip after the cursor rests on it.
click_and_see 224 414 8 16 36 288
move_cursor 560 420
desktop_poll 10 crop_same panel_tip.png 35x288+8+16 || fail "Track P's drum names differ from panel_tip.png"
desktop_poll 10 crop_same panel_tip.png 64x18+536+387 || fail "the play button's tip differs from panel_tip.png"
log "Track P's drum names and the play button's tip match their golden image"
kill -KILL $epid
wait_exit $tpid 10 || fail "the editor outlived SIGKILL"

# Japanese: a new editor (and recovery folder), whose page is the Japanese one.
export LC_MESSAGES=ja_JP.UTF-8 XDG_STATE_HOME=$work/state-ja
cp "$original" "$work/song-ja.zqk"
start_editor "$work/song-ja.zqk" editor-ja.log
skip_splash
move_cursor 636 476
xdotool key F1
desktop_poll 10 crop_same help_page_ja.png $page || fail "F1 under ja_JP.UTF-8 did not show help_page_ja.png (see $work)"
log "ja_JP.UTF-8: the help page matches its Japanese golden image"
kill -KILL $epid
log "passed"
