#!/bin/bash
# End-to-end test of the player under Xvfb with openbox: open a song in the real file
# chooser, play, stop, close; then check the recorded audio for exact step timing and
# for no new notes after stop. Prints the figures it measured.
#   player_e2e.sh PLAYER HELPER [WORKDIR]
set -u
player=$1
helper=$2
work=${3:-$(mktemp -d /tmp/player-e2e.XXXXXX)}
mkdir -p "$work"
log() { echo "[player_e2e] $*"; }
fail() { log "FAIL: $*"; exit 1; }

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT

# Xvfb picks a free display itself, so parallel tests never share one.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for i in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
# No session bus: nothing tries to start one (SDL and GTK would ask for it).
export DISPLAY=:$(head -1 "$work/display") LANG=C.UTF-8 LC_ALL=C.UTF-8 GSETTINGS_BACKEND=memory \
       NO_AT_BRIDGE=1 DBUS_SESSION_BUS_ADDRESS=disabled:
for i in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for i in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done

song=$work/steps.zqk
"$helper" song "$song" || fail "cannot write the test song"
raw=$work/out.raw
rm -f "$raw"

# Start the player and wait for its window.
start=$(date +%s%N)
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$raw timeout -k 5 120 "$player" >"$work/player.log" 2>&1 &
tpid=$!
pids+=($tpid)
ppid=""
wid=""
limit=$(( $(date +%s) + 30 ))
while [ "$(date +%s)" -lt $limit ]; do
  [ -n "$ppid" ] || ppid=$(pgrep -P $tpid | head -1)
  [ -n "$ppid" ] && wid=$(xdotool search --onlyvisible --pid $ppid 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.01
done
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

find_window() {  # title -> id of a visible window (SDL's message box has a UTF-8 title only)
  local w=""
  for i in $(seq 500); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$w" ] || w=$(xwininfo -name "$1" 2>/dev/null | awk '/Window id:/ {print $4; exit}')
    [ -n "$w" ] && break
    sleep 0.02
  done
  echo "$w"
}
wait_closed() {
  for i in $(seq 500); do
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
    sleep 0.02
  done
  return 1
}
# Open button, then a path typed into the real chooser.
choose_in_dialog() {
  click 170 66
  local dialog
  dialog=$(find_window 'ファイルの読み込み')
  [ -n "$dialog" ] || fail "the open dialog did not appear"
  sleep 0.5
  xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus "$dialog"
  xdotool key --clearmodifiers ctrl+l
  sleep 0.3
  xdotool type --delay 5 "$1"
  sleep 0.2
  xdotool key Return
  wait_closed "$dialog" || fail "the open dialog did not close"
  sleep 0.5
}

choose_in_dialog "$song"
# A file that is not a song: the message, owned by the player; the song stays.
printf 'not a song' >"$work/junk.zqk"
choose_in_dialog "$work/junk.zqk"
box=$(find_window 'File error!')
[ -n "$box" ] || fail "no invalid-file message"
xdotool windowactivate --sync "$box" 2>/dev/null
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
xdotool windowactivate --sync "$wid" 2>/dev/null
xdotool key --window "$wid" alt+F4
for i in $(seq 500); do kill -0 $tpid 2>/dev/null || break; sleep 0.02; done
kill -0 $tpid 2>/dev/null && fail "the player did not end after its window was closed"
wait $tpid
status=$?
[ $status = 0 ] || fail "the player ended with status $status"

"$helper" check "$raw" 50 1800 | sed 's/^/[player_e2e] /'
[ "${PIPESTATUS[0]}" = 0 ] || fail "recorded audio"

# A song named on the command line plays at once, with the same exact steps.
raw2=$work/named.raw
rm -f "$raw2"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$raw2 timeout -k 5 60 "$player" "$song" >"$work/player2.log" 2>&1 &
tpid=$!
pids+=($tpid)
wid=$(find_window VunoVunoPlayer2)
[ -n "$wid" ] || fail "the player window did not appear for a named song"
sleep 2.5
xdotool windowactivate --sync "$wid" 2>/dev/null
xdotool key --window "$wid" alt+F4
for i in $(seq 500); do kill -0 $tpid 2>/dev/null || break; sleep 0.02; done
kill -0 $tpid 2>/dev/null && fail "the player did not end after its window was closed"
wait $tpid || fail "the player ended with an error"
log "song named on the command line:"
"$helper" check "$raw2" 50 0 | sed 's/^/[player_e2e] /'
[ "${PIPESTATUS[0]}" = 0 ] || fail "recorded audio of the named song"
log "passed"
