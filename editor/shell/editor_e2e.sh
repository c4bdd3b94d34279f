#!/bin/bash
# End-to-end test of the editor under Xvfb with openbox: open a song from the command
# line, skip the splash, toggle a note, hold P and press Escape, save in the real
# dialog; the file must hold the note and be locked. A second run on the locked song
# must end on Escape without a dialog and leave the file alone.
#   editor_e2e.sh EDITOR HELPER [WORKDIR]
set -u
editor=$1
helper=$2
work=${3:-$(mktemp -d /tmp/editor-e2e.XXXXXX)}
mkdir -p "$work"
log() { echo "[editor_e2e] $*"; }
fail() { log "FAIL: $*"; exit 1; }

disp=""
for n in $(seq $((300 + RANDOM % 100)) 499); do
  if [ ! -e /tmp/.X$n-lock ] && [ ! -e /tmp/.X11-unix/X$n ]; then disp=:$n; break; fi
done
[ -n "$disp" ] || fail "no free display"

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT

Xvfb "$disp" -screen 0 640x480x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$disp LANG=C.UTF-8 LC_ALL=C.UTF-8 GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
export SDL_AUDIODRIVER=dummy
for i in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for i in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done

song=$work/tune.zqk
"$helper" new "$song" || fail "cannot write the test song"

# Starts the editor on the song; sets tpid (the timeout wrapper) and wid.
start_editor() {
  timeout -k 5 60 "$editor" "$song" >"$work/editor$1.log" 2>&1 &
  tpid=$!
  pids+=($tpid)
  local epid=""
  wid=""
  for i in $(seq 500); do
    [ -n "$epid" ] || epid=$(pgrep -P $tpid | head -1)
    [ -n "$epid" ] && wid=$(xdotool search --onlyvisible --pid "$epid" 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    sleep 0.02
  done
  [ -n "$wid" ] || fail "the editor window did not appear"
}

wait_end() {  # expected status
  for i in $(seq 500); do kill -0 $tpid 2>/dev/null || break; sleep 0.02; done
  kill -0 $tpid 2>/dev/null && fail "the editor did not end"
  wait $tpid
  local status=$?
  [ $status = "$1" ] || fail "the editor ended with status $status, not $1"
}

pixel() {  # x y: the screen colour there, as #RRGGBB
  import -window root "$work/shot.png" 2>/dev/null
  convert "$work/shot.png" -crop 1x1+"$1"+"$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1
}

# Waits until the screen shows something at (x, y); false after about 15 s.
wait_drawn() {
  for i in $(seq 60); do
    [ "$(pixel "$1" "$2")" != "#000000" ] && return 0
    sleep 0.25
  done
  return 1
}

# Waits until anything at all is on the screen; false after about 15 s.
wait_anything() {
  for i in $(seq 60); do
    import -window root "$work/shot.png" 2>/dev/null
    [ "$(convert "$work/shot.png" -format '%[fx:maxima.r+maxima.g+maxima.b>0]' info:)" = 1 ] && return 0
    sleep 0.25
  done
  return 1
}

# Past the splash: wait for its first picture (the preparation renders all voices
# first), click, and wait for the piano roll's keyboard.
skip_splash() {
  wait_anything || fail "the splash is not shown"
  xdotool mousemove 320 240 click 1
  wait_drawn 20 100 || fail "the piano roll is not shown after the click"
}

# First run: skip the splash with a click, toggle the note of key 0 at step 0.
start_editor 1
skip_splash
xdotool mousemove 49 298
sleep 0.3  # the cursor follows at the end of a frame; the press is read in the next
xdotool click 1
sleep 0.3
xdotool keydown p
sleep 0.2
xdotool key Escape
dialog=""
for i in $(seq 500); do
  dialog=$(xdotool search --onlyvisible --name 'ファイルの保存' 2>/dev/null | head -1)
  [ -n "$dialog" ] && break
  sleep 0.02
done
[ -n "$dialog" ] || fail "the save dialog did not appear"
xdotool keyup p
sleep 0.5
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus "$dialog"
xdotool key Return
wait_end 1
shown=$("$helper" show "$song") || fail "the saved song does not load"
log "saved: $shown"
[ "$shown" = "flags=00 notes=1" ] || fail "expected a locked song with one note, got: $shown"

# Second run: a locked song closes without a dialog and is not written.
cp "$song" "$work/before.zqk"
start_editor 2
skip_splash
xdotool mousemove 100 100
sleep 0.2
xdotool click 1  # a click on the grid changes nothing in a locked song
sleep 0.3
xdotool key Escape
wait_end 1
xdotool search --onlyvisible --name 'ファイルの保存' >/dev/null 2>&1 && fail "a save dialog appeared for a locked song"
cmp -s "$song" "$work/before.zqk" || fail "the locked song was written"
log "passed"
