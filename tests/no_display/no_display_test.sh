#!/usr/bin/env bash
# With DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER unset (an ssh session), SDL must not
# fall back to a driver that shows nothing: both programs report the failure and exit 1
# at once, and the editor saves nothing.
# usage: no_display_test.sh EDITOR PLAYER SONG
set -euo pipefail
editor=$1
player=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$3" "$work/song.zqk"
status=0
fail() { echo "FAIL: $*"; status=1; }

# Runs a program with no display; a hang would end in timeout's status 124.
run() {  # name, program and arguments...
  local name=$1
  shift
  set +e
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
    SDL_NO_SIGNAL_HANDLERS=1 timeout -k 2 20 "$@" >"$work/$name.out" 2>"$work/$name.err" </dev/null
  echo $? >"$work/$name.status"
  set -e
  echo "--- $name: status $(cat "$work/$name.status")"
  cat "$work/$name.err"
}
expect() {  # name, status, text expected on standard error
  [ "$(cat "$work/$1.status")" = "$2" ] || fail "$1 exited with $(cat "$work/$1.status"), not $2"
  grep -qF -- "$3" "$work/$1.err" || fail "$1 did not say '$3'"
}

run editor_song "$editor" "$work/song.zqk"
expect editor_song 1 "zqk-editor: cannot open the screen:"
expect editor_song 1 "DirectDrawCreate Error"  # the display-error message, on stderr
cmp -s "$3" "$work/song.zqk" || fail "the editor changed the song"
[ -z "$(ls -A "$work" | grep '\.tmp$' || true)" ] || fail "the editor left a temporary file"

run editor_chooser "$editor"
expect editor_chooser 1 "cannot show the file chooser"

run player "$player"
expect player 1 "zqk-player: cannot open a window:"
expect player 1 "DISPLAY and WAYLAND_DISPLAY are unset"

run player_song "$player" "$work/song.zqk"
expect player_song 1 "zqk-player: cannot open a window:"

[ $status -eq 0 ] && echo "no display: ok"
exit $status
