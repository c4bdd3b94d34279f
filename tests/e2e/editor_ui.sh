# Driving the editor's own window in end-to-end tests, on top of desktop.sh (source that
# first). Every step waits for what the editor shows, so a busy machine only makes the
# test slower.
#
#   start_editor SONG LOG      starts the editor on SONG; sets tpid (timeout wrapper), epid, wid
#   skip_splash                clicks the splash away once the click cannot be lost
#   move_cursor X Y            moves the mouse and waits until the editor draws its cursor there
#   click_and_see X Y L T W H  moves the cursor to (X, Y), clicks, waits until the rectangle
#                              L,T,W,H changes (keep the cursor out of it)
#   wait_editor_end STATUS     waits for the editor to end with STATUS
#   close_with KEY             Escape, then KEY in the save dialog; waits for the editor to end
#   put_word FILE T S V        writes the 32-bit word V at step S of track T of FILE (a new
#                              song has 256 steps)
#   cell_left I / key_top K / pan_top C   the piano roll's geometry on screen

start_editor() {
  timeout -k 5 120 "$editor" "$1" >"$work/$2" 2>&1 &
  tpid=$!
  desktop_track $tpid
  if ! wid=$(window_of_pid $tpid); then
    local p
    for p in $(pgrep -P $tpid); do
      log "editor $p in $(cat /proc/$p/wchan), windows: $(xdotool search --pid $p)"
    done
    fail "the editor window did not appear"
  fi
  epid=$(pgrep -P $tpid | head -1)
}

# SDL drops a click that it reads within 10 ms of the window's focus event. The editor
# reads its events only between splash frames, and its first frame comes after a long
# preparation, so a click sent as soon as the splash shows can be read together with a
# focus event still waiting in the queue. Hence: wait until the window has the focus,
# then until the splash has shown two more frames (each frame is followed by reading
# the events, so the focus event has been read). Once the bounce is over the title
# picture stands still and the editor reads its events every frame.
skip_splash() {
  wait_anything 30 || fail "the splash is not shown"
  # SDL may replace the first window when it makes the renderer: the window that shows
  # the splash is the one to use.
  wid=$(window_of_pid $tpid) || fail "the editor window is gone"
  # openbox usually gives the new window the focus, but not always on a busy machine:
  # then ask for it, as a click on the window would.
  desktop_poll 3 desktop_has_focus "$wid" || focus_window "$wid" \
    || fail "the editor window did not get the focus"
  local i
  for i in 1 2; do
    screenshot "$work/splash.png"
    wait_screen_change "$work/splash.png" 2 || break
  done
  xdotool mousemove 320 240 click 1
  # The piano roll's keyboard; black on every splash picture.
  wait_pixel_not 20 100 '#000000' 15 || fail "the piano roll is not shown after the click"
}

# The editor's cursor is its own picture, moved by the pointer's motion at the end of a
# frame; a click acts where the pointer was when it happened (editor_clicks_e2e). Its tip: a dark outline pixel at (X, Y),
# white fill at (X+1, Y+2).
editor_cursor_at() {
  local c
  c=($(region "$1" "$2" 3 3))
  [ "${c[0]}" = '#0C0C16' ] && [ "${c[7]}" = '#FFFFFF' ] && [ "${c[8]}" = '#0C0C16' ]
}
move_cursor() {
  xdotool mousemove "$1" "$2"
  desktop_poll 15 editor_cursor_at "$1" "$2" || fail "the editor's cursor did not come to ($1, $2)"
}

click_and_see() {
  move_cursor "$1" "$2"
  local before
  before=$(region "$3" "$4" "$5" "$6")
  xdotool click 1
  desktop_poll 15 eval "[ \"\$(region $3 $4 $5 $6)\" != '$before' ]" \
    || fail "nothing changed at ($3, $4) after the click at ($1, $2)"
}

wait_editor_end() {
  wait_exit $tpid 20 || fail "the editor did not end"
  [ "$exit_status" = "$1" ] || fail "the editor ended with status $exit_status, not $1"
}

# Closes the editor with Escape and answers the save dialog with KEY (Return or Escape).
close_with() {
  xdotool key Escape
  local dialog
  dialog=$(wait_window 'ファイルの保存' 20) || fail "the save dialog did not appear"
  focus_window "$dialog" || fail "the save dialog did not get the focus"
  xdotool key "$1"
  wait_editor_end 0
}

put_word() {  # file track step value
  local v=$4
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) $((v >> 24 & 255)))" |
    dd of="$1" bs=1 seek=$(( 1048 + 4 * (256 * $2 + $3) )) conv=notrunc status=none
}

cell_left() { echo $(( 44 + 12 * $1 )); }
key_top() { echo $(( 292 - 12 * $1 )); }
pan_top() { echo $(( 404 - 12 * $1 )); }
