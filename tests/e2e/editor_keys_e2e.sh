#!/bin/bash
# End-to-end test of note keys and copy between tracks and songs under Xvfb + openbox:
#  1. a 16-note melody typed with xdotool at typing speed, Ctrl+S: the file holds it,
#     byte for byte;
#  2. a range of Track I selected on the ruler, Ctrl+C, Track III, a play position
#     chosen on the ruler, Ctrl+V, Ctrl+S;
#  3. Ctrl+C in that editor, Ctrl+V in a second editor on another song (through the
#     desktop's clipboard), Ctrl+S there.
#   editor_keys_e2e.sh EDITOR HELPER [WORKDIR]
set -u
editor=$1
helper=$2

here=$(dirname "$0")
. "$here/desktop.sh"
e2e_setup "${3:-}"
. "$here/editor_ui.sh"
desktop_start
export SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$work/state" ZQK_AUDIO_STATS=1

# Polls until FILE equals EXPECTED (a save may still be under way).
wait_same() {  # file expected what
  desktop_poll 15 cmp -s "$1" "$2" && return 0
  cmp -l "$2" "$1" | head -10 | sed 's/^/[editor_keys_e2e]   offset, expected, saved (octal): /'
  fail "$3: the saved song differs from the expected one"
}
close_declining() {
  focus_window "$wid" >/dev/null 2>&1
  close_with Escape
}

song=$work/melody.zqk
other=$work/other.zqk
"$helper" new "$song" || fail "cannot write the test song"
"$helper" new "$other" || fail "cannot write the second song"
cp "$song" "$work/expected.zqk"

# 1. The melody: the lower row, then the upper row's first four keys; rows 0..15.
keys=(z s x d c v g b h n j m q 2 w 3)
for i in "${!keys[@]}"; do put_word "$work/expected.zqk" 0 "$i" $(( 1 << i )); done
start_editor "$song" editor1.log
skip_splash
move_cursor 400 100  # out of the way, over the grid
xdotool key --delay 40 "${keys[@]}"
xdotool key ctrl+s
wait_same "$song" "$work/expected.zqk" "typed melody"
log "typed melody: passed"

# Clicks the ruler at STEP: the play position there (the panel's number changes).
position_at() { click_and_see "$(( $(cell_left $1) + 6 ))" 310 400 423 40 12; }

# 2. Steps 0..15 of Track I selected on the ruler, copied, pasted at step 4 of Track III.
move_cursor "$(( $(cell_left 0) + 6 ))" 310
xdotool mousedown 1
move_cursor "$(( $(cell_left 16) + 6 ))" 310
xdotool mouseup 1
xdotool key ctrl+c
click_and_see 160 414 130 420 24 2  # Track III's tab: its underline moves there
position_at 4
xdotool key ctrl+v ctrl+s
for i in "${!keys[@]}"; do put_word "$work/expected.zqk" 2 $(( 4 + i )) $(( 1 << i )); done
wait_same "$song" "$work/expected.zqk" "Track I to Track III"
log "Track I to Track III: passed"

# 3. Steps 6..9 of Track III (rows 2..5) copied here, pasted at step 8 of Track II of
#    another song in a second editor while this one still runs.
move_cursor "$(( $(cell_left 6) + 6 ))" 310
xdotool mousedown 1
move_cursor "$(( $(cell_left 10) + 6 ))" 310
xdotool mouseup 1
xdotool key ctrl+c
first_tpid=$tpid first_wid=$wid
start_editor "$other" editor2.log
skip_splash
click_and_see 96 414 66 420 24 2  # Track II
position_at 8
xdotool key ctrl+v ctrl+s
"$helper" new "$work/expected-other.zqk"
for i in 6 7 8 9; do put_word "$work/expected-other.zqk" 1 $(( i + 2 )) $(( 1 << (i - 4) )); done
wait_same "$other" "$work/expected-other.zqk" "between editors"
log "between editors: passed"

close_declining
tpid=$first_tpid wid=$first_wid
close_declining
cmp -s "$song" "$work/expected.zqk" || fail "the first song changed after its save"
# The last note heard in the first editor was the melody's last key: every key sounds.
stats=$(grep 'audio: key to sound' "$work/editor1.log") || fail "the editor reported no key to sound"
log "$stats"
log "passed"
