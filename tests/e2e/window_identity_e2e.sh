#!/bin/bash
# The editor's and the player's windows carry the class of their menu entries
# (StartupWMClass), so a desktop shows the entry's icon and name for them.
#   window_identity_e2e.sh EDITOR PLAYER APPLICATIONS_DIR SONG
set -u
editor=$1
player=$2
applications=$3
song=$4

. "$(dirname "$0")/desktop.sh"
e2e_setup
desktop_start
export SDL_AUDIODRIVER=dummy XDG_STATE_HOME=$work/state
cp "$song" "$work/song.zqk"

check() {  # program, menu entry id, arguments...
  local program=$1 id=$2 entry wanted wid class
  shift 2
  entry=$applications/$id.desktop
  wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
  [ "$wanted" = "$id" ] || fail "$entry: StartupWMClass is '$wanted', not the entry's id $id"
  "$program" "$@" >"$work/$id.log" 2>&1 &
  local pid=$!
  desktop_track $pid
  wid=$(window_of_pid $pid) || fail "no window of $program"
  class=$(xprop -id "$wid" WM_CLASS)
  log "$id: $class"
  echo "$class" | grep -q "\"$id\"\$" || fail "$program's window class is not $id: $class"
  kill -KILL $pid
}

check "$editor" org.zqkstudio.Editor "$work/song.zqk"
check "$player" org.zqkstudio.Player
log "passed"
