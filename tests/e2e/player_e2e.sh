#!/bin/bash
# End-to-end test of the player under Xvfb with openbox: open a song in the real file
# chooser, play, stop, close; then check the recorded audio for exact step timing and
# for no new notes after stop. Prints the figures it measured.
#   player_e2e.sh PLAYER HELPER [WORKDIR]
set -u
player=$1
helper=$2

. "$(dirname "$0")/desktop.sh"
e2e_setup "${3:-}"
desktop_start

song=$work/steps.zqk
"$helper" song "$song" || fail "cannot write the test song"
raw=$work/out.raw
rm -f "$raw"

# Start the player and wait for its window.
start=$(date +%s%N)
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$raw timeout -k 5 120 "$player" >"$work/player.log" 2>&1 &
tpid=$!
desktop_track $tpid
wid=$(window_of_pid $tpid)
ppid=$(pgrep -P $tpid | head -1)
if [ -z "$wid" ]; then
  log "player process: ${ppid:-none}, waiting in: $(cat /proc/${ppid:-0}/wchan 2>/dev/null)"
  xwininfo -root -tree | grep -i vuno
  fail "the player window did not appear"
fi
shown=$(date +%s%N)
log "figure: start to window shown: $(( (shown - start) / 1000000 )) ms"
geometry=$(xwininfo -id "$wid")
echo "$geometry" | grep -E "Absolute|Width|Height" | sed 's/^/[player_e2e]   /'
width=$(echo "$geometry" | awk '/Width:/ {print $2}')
height=$(echo "$geometry" | awk '/Height:/ {print $2}')
[ "$width" = 196 ] && [ "$height" = 84 ] || fail "client area is ${width}x${height}, not 196x84"
# Asked for at (32, 32): openbox puts the frame there, the client 1 px right and 20 px down.
echo "$geometry" | grep -q "Absolute upper-left X:  33" && echo "$geometry" | grep -q "Absolute upper-left Y:  52" \
  || fail "the window is not at (32, 32)"

click() {  # client x, y
  xdotool mousemove --window "$wid" "$1" "$2" click 1
  sleep 0.3  # apart from the next click, so no two make a double click
}

# Open button, then a path typed into the real chooser. A chooser still open long after
# its keys (a key lost between xdotool and GTK, seen once in CI in the dialogs' test) is
# reported, cancelled and tried once more.
choose_in_dialog() {
  try_choose "$1" && return 0
  log "the open dialog was still open after its keys; windows: $(visible_windows | paste -sd '|')"
  screenshot "$work/open-stuck.png"
  # Closed from the window manager: Escape may only end the location entry's completion.
  focus_window "$dialog" && xdotool key --clearmodifiers alt+F4
  wait_closed "$dialog" 10 || fail "the open dialog did not close when asked to"
  sleep 0.5
  log "trying the open dialog once more"
  try_choose "$1" || fail "the open dialog did not close after its keys, twice"
}

try_choose() {
  click 170 66
  dialog=$(wait_window 'ファイルの読み込み') || fail "the open dialog did not appear"
  sleep 0.5
  focus_window "$dialog" || fail "the open dialog did not get the focus"
  xdotool key --clearmodifiers ctrl+l
  sleep 0.3
  xdotool type --delay 5 "$1"
  sleep 0.2
  xdotool key Return
  wait_closed "$dialog" 15 || return 1
  sleep 0.5
}

choose_in_dialog "$song"
# A file that is not a song: the message, owned by the player; the song stays.
printf 'not a song' >"$work/junk.zqk"
choose_in_dialog "$work/junk.zqk"
box=$(wait_window 'File error!') || fail "no invalid-file message"
focus_window "$box" || fail "the message box did not get the focus"
xdotool key Return
wait_closed "$box" || fail "the message box did not close"
sleep 0.3

# Idle CPU while stopped, with a song loaded and the audio device running.
ticks() { awk '{print $14 + $15}' /proc/$ppid/stat; }
hz=$(getconf CLK_TCK)
t0=$(ticks); sleep 5; t1=$(ticks)
log "figure: idle CPU while stopped: $(awk -v d=$((t1 - t0)) -v hz=$hz 'BEGIN {printf "%.2f", 100 * d / hz / 5}') %"

click 70 66     # play
sleep 3
click 120 66    # stop
sleep 2.5
# Close from the window manager, as a user would.
focus_window "$wid" || fail "the player window did not get the focus"
xdotool key --window "$wid" alt+F4
wait_exit $tpid || fail "the player did not end after its window was closed"
[ $exit_status = 0 ] || fail "the player ended with status $exit_status"

"$helper" check "$raw" 50 1800 | sed 's/^/[player_e2e] /'
[ "${PIPESTATUS[0]}" = 0 ] || fail "recorded audio"

# A song named on the command line plays at once, with the same exact steps, whatever
# keys are pressed; closing the window during playback ends the player.
raw2=$work/named.raw
rm -f "$raw2"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$raw2 timeout -k 5 60 "$player" "$song" >"$work/player2.log" 2>&1 &
tpid=$!
desktop_track $tpid
wid=$(wait_window VunoVunoPlayer2) || fail "the player window did not appear for a named song"
sleep 1
# Keys do nothing: playback goes on with exact steps and Escape does not close the window.
focus_window "$wid" || fail "the player window did not get the focus"
xdotool key space Return Escape Left Right Up Down a p
sleep 1.5
focus_window "$wid" || fail "the player window is gone after key presses"
xdotool key --window "$wid" alt+F4
wait_exit $tpid || fail "the player did not end after its window was closed"
[ $exit_status = 0 ] || fail "the player ended with an error"
log "song named on the command line:"
"$helper" check "$raw2" 50 0 | sed 's/^/[player_e2e] /'
[ "${PIPESTATUS[0]}" = 0 ] || fail "recorded audio of the named song"
log "passed"
