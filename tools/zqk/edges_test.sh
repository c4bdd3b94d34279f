#!/usr/bin/env bash
# Every writer and reader at its edges, with real processes and file systems:
#  - writers x fill levels on a small tmpfs: a success leaves the complete file, a
#    failure exits non-zero and leaves the old file and no temporary;
#  - targets of every kind (regular, missing, links, FIFO, device, a link to standard output, -,
#    folder, long name);
#  - a FIFO or a hostile header as the song: every program answers instead of hanging.
# Needs root for mount and mknod; those parts are skipped with a message otherwise.
# usage: edges_test.sh ZQK SONG [EDITOR PLAYER]
set -uo pipefail
zqk=$1
song=$2
editor=${3:-}
player=${4:-}
work=$(mktemp -d)
mounted=""
cleanup() {
  [ -n "$mounted" ] && umount "$mounted" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 1" INT TERM
status=0
fail() { echo "FAIL: $*"; status=1; }
cp "$song" "$work/s.zqk"
cd "$work" || exit 1

# A hang ends in timeout's status 124, which no case expects (the limit is generous: a
# loaded machine runs the Opus conversions slowly).
run() { timeout -k 2 120 "$@"; }

# No hidden temporary file of ours is left in the folder.
no_temporaries() {  # folder, case
  local left
  left=$(find "$1" -maxdepth 1 -name '.*.tmp' | head -3)
  [ -z "$left" ] || fail "$2: temporaries left: $left"
}

# ---- writers x fill levels ----
# Each writer: a name, then the zqk arguments with OUT standing for its output file.
writers=(
  "wav|render s.zqk OUT --ticks 64"
  "wav-loop|render s.zqk OUT --loop"
  "flac|render s.zqk OUT --ticks 64"
  "flac-loop|render s.zqk OUT --loop"
  "ogg|render s.zqk OUT --ticks 64"
  "ogg-loop|render s.zqk OUT --loop"
  "opus|render s.zqk OUT --ticks 64"
  "opus-loop|render s.zqk OUT --loop"
  "mp3|render s.zqk OUT --ticks 64"
  "stems|render s.zqk OUT --ticks 64 --stems"
  "copy|copy s.zqk OUT --size 60000"
  "midi|midi s.zqk OUT --loops 400"
)
extension() {
  case $1 in
    wav*|stems) echo wav ;; flac*) echo flac ;; ogg*) echo ogg ;; opus*) echo opus ;;
    mp3) echo mp3 ;; copy) echo zqk ;; midi) echo mid ;;
  esac
}
outputs() {  # the files a writer writes for OUT=$1
  local base=${1%.*} ext=${1##*.}
  if [ "$2" = stems ]; then
    echo "$1 $base-1.$ext $base-2.$ext $base-3.$ext $base-drums.$ext"
  else
    echo "$1"
  fi
}

# Ogg streams carry a random serial number: the same file has the same size.
same() {
  case $1 in
    *.ogg|*.opus) [ "$(stat -c %s "$1")" = "$(stat -c %s "$2")" ] ;;
    *) cmp -s "$1" "$2" ;;
  esac
}

disk="$work/disk"
mkdir -p "$disk"
if ! mount -t tmpfs -o size=16m tmpfs "$disk" 2>/dev/null; then
  echo "skipped: writers on a full disk (mounting a tmpfs is not permitted here)"
else
  mounted=$disk
  mkdir -p full ref
  for entry in "${writers[@]}"; do
    name=${entry%%|*}
    args=${entry#*|}
    ext=$(extension "$name")
    # The complete file, written where there is room.
    run "$zqk" ${args//OUT/ref/$name.$ext} >/dev/null 2>&1 || fail "$name: the reference failed"
    total=0
    for f in $(outputs "ref/$name.$ext" "$name"); do total=$(( total + $(stat -c %s "$f") )); done
    # From a full disk to room for part of the files, to room for all of them.
    for left in 0 4096 $(( total / 3 )) $(( total * 2 / 3 )) $(( total - 4096 )) $(( total * 2 + 65536 )); do
      find "$disk" -mindepth 1 -delete
      out="$disk/$name.$ext"
      # An old version of every file, which a failure must leave as it was.
      for f in $(outputs "$out" "$name"); do echo "old $f" >"$f"; done
      avail=$(( $(stat -f -c '%a * %S' "$disk") ))
      fill=$(( avail - left - 8192 ))
      [ $fill -gt 0 ] && head -c $fill /dev/zero >"$disk/filler" 2>/dev/null
      run "$zqk" ${args//OUT/$out} >/dev/null 2>"$work/err"
      code=$?
      case_name="$name with $left bytes left"
      if [ $left -gt $(( total * 2 )) ] && [ $code -ne 0 ]; then
        fail "$case_name: failed with room to spare: $(cat "$work/err")"
      fi
      if [ $code -eq 0 ]; then
        for f in $(outputs "$out" "$name"); do
          same "$f" "ref/$(basename "$f")" || fail "$case_name: exit 0 but $(basename "$f") is not complete"
        done
      else
        [ $code -eq 1 ] || fail "$case_name: exit $code"
        grep -q "cannot be written" "$work/err" || fail "$case_name: no reason given: $(cat "$work/err")"
        for f in $(outputs "$out" "$name"); do
          [ "$(cat "$f" 2>/dev/null)" = "old $f" ] || fail "$case_name: failed but $(basename "$f") changed"
        done
      fi
      no_temporaries "$disk" "$case_name"
    done
  done
  umount "$disk" && mounted=""
fi

# ---- targets of every kind ----
# What each writer does with each kind of existing target. "through": the file flows
# into it; "refused": exit 1, the target as it was.
"$zqk" render s.zqk ref.wav --ticks 64 >/dev/null || fail "render reference"
"$zqk" midi s.zqk ref.mid >/dev/null || fail "midi reference"

mkdir -p t
# Regular, missing and linked targets are written whole.
echo old >t/regular.wav
ln -s regular.wav t/link.wav
ln -s made.wav t/dangling.wav
for target in t/regular.wav t/missing.wav t/link.wav t/dangling.wav; do
  run "$zqk" render s.zqk "$target" --ticks 64 >/dev/null || fail "render into $target"
  cmp -s "$target" ref.wav || fail "render into $target: not the complete file"
done
[ -L t/link.wav ] || fail "the link was replaced by a file"
[ -L t/dangling.wav ] && [ -f t/made.wav ] || fail "the dangling link's target was not created"

# A link loop and a folder are refused, clearly.
ln -s loop2.wav t/loop1.wav
ln -s loop1.wav t/loop2.wav
run "$zqk" render s.zqk t/loop1.wav --ticks 64 >/dev/null 2>err && fail "a link loop was written"
grep -q "too many levels of symbolic links" err || fail "link loop: $(cat err)"
[ -L t/loop1.wav ] || fail "the looping link was replaced"
mkdir t/folder.wav
run "$zqk" render s.zqk t/folder.wav --ticks 64 >/dev/null 2>err && fail "a folder was written"
grep -q "a folder" err || fail "folder: $(cat err)"

# The longest name the file system allows.
long="t/$(printf 'n%.0s' $(seq 1 251)).zqk"
run "$zqk" copy s.zqk "$long" || fail "copy to a name of 255 bytes"
cmp -s "$long" s.zqk || fail "the long name does not hold the song"
no_temporaries t "targets"

# A FIFO: render and midi write into it; copy refuses and leaves it a FIFO.
mkfifo t/pipe.wav
timeout 60 cat t/pipe.wav >piped.wav &  # a writer that replaced the FIFO would leave it waiting
reader=$!
run "$zqk" render s.zqk t/pipe.wav --ticks 64 >/dev/null || fail "render into a FIFO"
wait $reader
cmp -s piped.wav ref.wav || fail "render into a FIFO: not the complete file"
mkfifo t/pipe.mid
timeout 60 cat t/pipe.mid >piped.mid &
reader=$!
run "$zqk" midi s.zqk t/pipe.mid >/dev/null || fail "midi into a FIFO"
wait $reader
cmp -s piped.mid ref.mid || fail "midi into a FIFO: not the complete file"
mkfifo t/pipe.zqk
run "$zqk" copy s.zqk t/pipe.zqk 2>err && fail "copy replaced a FIFO"
grep -q "a pipe" err || fail "copy into a FIFO: $(cat err)"
[ -p t/pipe.zqk ] || fail "the FIFO is no longer one"

# A character device that is not /dev/null is never written or replaced.
if mknod t/device.wav c 1 5 2>/dev/null; then
  for command in "render s.zqk t/device.wav --ticks 64" "midi s.zqk t/device.wav" "copy s.zqk t/device.wav"; do
    run "$zqk" $command >/dev/null 2>err
    code=$?
    if [ "${command%% *}" = midi ]; then
      [ $code -eq 2 ] || fail "$command: exit $code (a .wav name is no MIDI file)"
    else
      [ $code -eq 1 ] || fail "$command: exit $code"
      grep -q "a character device" err || fail "$command: $(cat err)"
    fi
    [ -c t/device.wav ] || fail "$command: the device was replaced"
  done
  mknod t/null.wav c 1 3
  run "$zqk" render s.zqk t/null.wav --ticks 64 >/dev/null || fail "render into a null device"
  [ -c t/null.wav ] || fail "the null device was replaced"
else
  echo "skipped: character devices (mknod is not permitted here)"
fi

# Standard output, by "-" and by a link to /proc/self/fd/1 as /dev/stdout is (a link
# of our own: a fault here must not replace the system's); the report then goes to
# standard error.
run "$zqk" render s.zqk - --format wav --ticks 64 >dash.wav 2>err || fail "render to -"
cmp -s dash.wav ref.wav || fail "render to -: not the complete file"
grep -q "^-: 64 steps" err || fail "render to -: the report is not on standard error"
run "$zqk" midi s.zqk - >dash.mid 2>/dev/null || fail "midi to -"
cmp -s dash.mid ref.mid || fail "midi to -: not the complete file"
ln -s /proc/self/fd/1 t/stdout
run "$zqk" render s.zqk t/stdout --format wav --ticks 64 2>/dev/null | cat >stdout.wav
[ "${PIPESTATUS[0]}" = 0 ] || fail "render to a link to standard output (a pipe)"
cmp -s stdout.wav ref.wav || fail "render to a link to standard output: not the complete file"
run "$zqk" copy s.zqk t/stdout 2>err | cat >/dev/null
[ "${PIPESTATUS[0]}" = 1 ] || fail "copy into a link to standard output (a pipe) was not refused"
grep -q "a pipe" err || fail "copy into standard output: $(cat err)"
[ -L t/stdout ] || fail "the link to standard output was replaced"
run "$zqk" midi s.zqk x.wav >/dev/null 2>err
[ $? -eq 2 ] || fail "midi into x.wav was not refused"
[ -e x.wav ] && fail "midi wrote x.wav"

# ---- songs from pipes, FIFOs and hostile headers ----
# "-" and a pipe are read once, whole; a FIFO nobody writes is refused at once.
info=$("$zqk" info s.zqk)
[ "$(run "$zqk" info - <s.zqk)" = "$info" ] || fail "info of standard input"
[ "$(run "$zqk" info <(cat s.zqk))" = "$info" ] || fail "info of a pipe"
cat s.zqk | run "$zqk" copy /dev/stdin piped.zqk || fail "copy from /dev/stdin"
cmp -s piped.zqk s.zqk || fail "copy from /dev/stdin: not the song"
mkfifo song-fifo.zqk
run "$zqk" info song-fifo.zqk >/dev/null 2>err
[ $? -eq 1 ] || fail "info of a FIFO without a writer"
grep -q "not a zqk song file" err || fail "info of a FIFO: $(cat err)"

# A step of 2^32 - 1 ms: every export that could never fit an hour is refused at once.
cp s.zqk slow.zqk
printf '\xff\xff\xff\xff' | dd of=slow.zqk bs=1 seek=8 conv=notrunc status=none
for options in "--loop" "--loops 3" ""; do
  run "$zqk" render slow.zqk slow.wav $options >/dev/null 2>err
  [ $? -eq 1 ] || fail "render $options of a song of endless steps"
  grep -q "minutes\|hour" err || fail "render $options of endless steps: $(cat err)"
done
[ -e slow.wav ] && fail "an export of endless steps left a file"

# The editor and the player with a FIFO as the song: the invalid-file message, at once.
# Where no display opens, the editor's message goes to standard error.
if [ -n "$editor" ]; then
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u LANGUAGE LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy SDL_NO_SIGNAL_HANDLERS=1 \
    XDG_STATE_HOME="$work/state" timeout -k 2 10 "$editor" song-fifo.zqk >/dev/null 2>gui.err </dev/null
  code=$?
  [ $code -eq 1 ] || fail "editor with a FIFO song: exit $code"
  grep -q "This is not a valid ZQK file" gui.err || fail "editor with a FIFO song: $(cat gui.err)"
  # A header asking for more steps than can be held: refused before anything is read.
  cp s.zqk vast.zqk
  printf '\x01\x00\x00\x10' | dd of=vast.zqk bs=1 seek=20 conv=notrunc status=none
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u LANGUAGE LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy SDL_NO_SIGNAL_HANDLERS=1 \
    XDG_STATE_HOME="$work/state" timeout -k 2 10 "$editor" vast.zqk >/dev/null 2>gui.err </dev/null
  code=$?
  [ $code -eq 1 ] || fail "editor with a vast musicSize: exit $code"
  grep -q "This is not a valid ZQK file" gui.err || fail "editor with a vast musicSize: $(cat gui.err)"
fi
# The player opens its window first (a windowless one here) and keeps running after
# the message; one stuck opening the FIFO would not even take SIGTERM.
if [ -n "$player" ]; then
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout -k 5 2 "$player" song-fifo.zqk >/dev/null 2>gui.err </dev/null
  code=$?
  [ $code -eq 124 ] || fail "player with a FIFO song did not end on SIGTERM (exit $code)"
  # Steps of 2^32 - 1 ms: the player waits for its first step and still answers.
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout -k 5 2 "$player" slow.zqk >/dev/null 2>gui.err </dev/null
  code=$?
  [ $code -eq 124 ] || fail "player with endless steps did not end on SIGTERM (exit $code)"
fi

[ $status -eq 0 ] && echo "edges: ok"
exit $status
