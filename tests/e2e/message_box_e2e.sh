#!/bin/bash
# End-to-end test of a message box's life under Xvfb with openbox: the box of a file
# that is not a song, in the editor and in the player. SIGTERM ends the program and its
# box within 2 s; SIGKILL of the program takes the box with it (its box runs in a child
# process that nothing else would end).
#   message_box_e2e.sh EDITOR PLAYER [WORKDIR]
set -u
editor=$1
player=$2

. "$(dirname "$0")/desktop.sh"
e2e_setup "${3:-}"
desktop_start
export SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$work/state"
: >"$work/empty.zqk"

for program in editor player; do
  for signal in TERM KILL; do
    name=$program-$signal
    "${!program}" "$work/empty.zqk" >"$work/$name.log" 2>&1 &
    pid=$!
    desktop_track $pid
    box=$(wait_window 'File error!' 30) || fail "$name: the box did not appear"
    start=$(date +%s%N)
    kill -$signal $pid
    wait_exit $pid 5 || fail "$name: the program outlived SIG$signal with its box open"
    wait_closed "$box" 5 || fail "$name: the box outlived its program"
    took=$(( ($(date +%s%N) - start) / 1000000 ))
    [ "$took" -le 2000 ] || fail "$name: program and box took $took ms to end"
    [ -z "$(pgrep -f "zenity.*File error" || true)" ] || fail "$name: a zenity box is left"
    log "$name: passed ($took ms)"
  done
done
log "passed"
