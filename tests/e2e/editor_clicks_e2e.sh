#!/bin/bash
# End-to-end test of presses sent together with pointer moves, as pens, touch screens
# and fast hands send them: 50 move-and-click pairs to 50 different cells of the note
# grid, with no pause between them, then Ctrl+S. The saved file must hold exactly those
# 50 notes and nothing else, byte for byte.
#   editor_clicks_e2e.sh EDITOR HELPER [WORKDIR]
set -u
editor=$1
helper=$2

here=$(dirname "$0")
. "$here/desktop.sh"
e2e_setup "${3:-}"
. "$here/editor_ui.sh"
desktop_start
export SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$work/state"

song=$work/tune.zqk
"$helper" new "$song" || fail "cannot write the test song"
cp "$song" "$work/blank.zqk"

# 50 different cells: steps 0..39 of the first page, keys spread over all 24 rows.
moves=()
cells=()
for i in $(seq 0 49); do
  step=$(( i % 40 ))
  key=$(( (i * 7) % 24 ))
  moves+=(mousemove $(( $(cell_left $step) + 6 )) $(( $(key_top $key) + 6 )) click 1)
  cells+=("$step:$key")
done
"$helper" notes "$work/expected.zqk" "$work/blank.zqk" "${cells[@]}" || fail "cannot write the expected song"

start_editor "$song" editor.log
skip_splash
# One xdotool run: every move and click reaches the window as fast as X delivers them.
xdotool "${moves[@]}"
xdotool key ctrl+s
desktop_poll 30 cmp -s "$song" "$work/expected.zqk" || {
  cp "$song" "$work/saved.zqk"
  screenshot "$work/clicks.png"
  fail "the saved song is not the 50 clicked notes: $("$helper" show "$song") (expected notes=50; $work)"
}
close_with Escape
cmp -s "$song" "$work/expected.zqk" || fail "the file changed after the save"
log "50 move-and-click pairs: passed"
log "passed"
