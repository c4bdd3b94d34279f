#!/usr/bin/env bash
# What the editor costs on a screen of a given size, as a user's system would count it:
# CPU time of the editor and of the X server (Xvfb) from /proc over a number of seconds,
# first idle on the piano roll (stopped, no input), then playing the song; and the
# editor's resident memory. Needs Xvfb, openbox and xdotool.
#   scripts/measure-cpu.sh EDITOR SONG WIDTHxHEIGHT [SECONDS]
# ZQK_MEASURE_WRAP runs the editor under a command, e.g. 'chrt -f 5' to tell missed frames
# of the program from wake-ups that other processes delay on a busy machine.
# ZQK_MEASURE_IDLE sets the idle phase's seconds (default: SECONDS); ZQK_MEASURE_LOAD=N
# runs N busy loops while the song plays. With ZQK_AUDIO_STATS=1 and a pacing audio
# driver (SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null) the editor's log at the end
# tells the longest audio callback: scripts/measure-callback.sh does that.
# The song is opened as a locked copy, so closing the editor at the end saves nothing.
set -euo pipefail
editor=$1
song=$2
size=$3
seconds=${4:-10}
width=${size%x*}
height=${size#*x}
work=$(mktemp -d /tmp/zqk-cpu.XXXXXX)
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

poll() {  # poll SECONDS COMMAND...
  local limit=$(( $(date +%s) + $1 ))
  shift
  until "$@"; do
    [ "$(date +%s)" -lt $limit ] || return 1
    sleep 0.05
  done
}

Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
pids+=("$xvfb")
poll 20 test -s "$work/display"
export DISPLAY=:$(head -1 "$work/display") LANG=C.UTF-8 LC_ALL=C.UTF-8 GSETTINGS_BACKEND=memory \
       NO_AT_BRIDGE=1 DBUS_SESSION_BUS_ADDRESS=disabled: SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
poll 20 eval 'xdpyinfo >/dev/null 2>&1'
openbox --sm-disable >/dev/null 2>&1 &
pids+=("$!")
poll 20 eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
sleep 1

cp "$song" "$work/song.zqk"
printf '\x00' | dd of="$work/song.zqk" bs=1 seek=3 conv=notrunc status=none  # flags: locked
${ZQK_MEASURE_WRAP:-} "$editor" --verbose "$work/song.zqk" 2>"$work/editor.log" &
ed=$!
pids+=("$ed")
poll 30 eval "xdotool search --onlyvisible --pid $ed >/dev/null 2>&1"
sleep 2
# Skip the splash; the roll is then still until something happens.
xdotool mousemove $(( width / 2 )) $(( height / 2 ))
sleep 0.3
xdotool click 1
sleep 2

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
measure() {  # measure LABEL SECONDS: CPU % of one core for the editor, the X server, both
  local e0 x0 e1 x1
  e0=$(ticks "$ed"); x0=$(ticks "$xvfb")
  sleep "$2"
  e1=$(ticks "$ed"); x1=$(ticks "$xvfb")
  awk -v l="$1" -v e=$(( e1 - e0 )) -v x=$(( x1 - x0 )) -v s="$2" -v hz="$hz" \
      'BEGIN { printf "%-8s editor %5.1f %%   X server %5.1f %%   together %5.1f %%\n",
               l, 100 * e / hz / s, 100 * x / hz / s, 100 * (e + x) / hz / s }'
}

idle=${ZQK_MEASURE_IDLE:-$seconds}
echo "screen $size, $idle s idle, $seconds s playing"
measure idle "$idle"
# The play button, at the largest whole scale, centred.
scale=$(( width / 640 < height / 480 ? width / 640 : height / 480 ))
[ "$scale" -ge 1 ] || scale=1
x0=$(( (width - 640 * scale) / 2 ))
y0=$(( (height - 480 * scale) / 2 ))
xdotool mousemove $(( x0 + 568 * scale + scale / 2 )) $(( y0 + 420 * scale + scale / 2 ))
sleep 0.3
xdotool click 1
sleep 1
for (( i = 0; i < ${ZQK_MEASURE_LOAD:-0}; ++i )); do
  ( while :; do :; done ) &
  pids+=("$!")
done
[ "${ZQK_MEASURE_LOAD:-0}" = 0 ] || echo "with ${ZQK_MEASURE_LOAD} busy loops"
measure playing "$seconds"
[ "${ZQK_MEASURE_LOAD:-0}" = 0 ] || echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
grep -E 'VmRSS|VmHWM' "/proc/$ed/status" | tr -s ' \t' ' '
kill -TERM "$ed" 2>/dev/null || true
poll 10 eval "! kill -0 $ed 2>/dev/null" || true
cat "$work/editor.log"
