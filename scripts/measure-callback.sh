#!/usr/bin/env bash
# The longest audio callback of the editor playing a song under load: the device is SDL's
# disk driver writing to /dev/null (it pulls in real time), N busy loops compete for the
# processors, and the editor reports its longest callback (wall and CPU time) at the end.
#   scripts/measure-callback.sh EDITOR SONG [SECONDS] [BUSY_LOOPS]
set -euo pipefail
here=$(dirname "$0")
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null ZQK_AUDIO_STATS=1 ZQK_MEASURE_IDLE=2 \
  ZQK_MEASURE_LOAD=${4:-8} "$here/measure-cpu.sh" "$1" "$2" 640x480 "${3:-600}" | grep -v 'missed its refresh'
