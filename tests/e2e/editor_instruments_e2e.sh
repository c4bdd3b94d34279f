#!/bin/bash
# End-to-end test of the settings screen's instrument keys under Xvfb with openbox.
# 1. Presets by keys: on a copy of a demo song, the settings screen, "2" (pulse 25%) and
#    Shift+4 (decay), Escape, save: the saved song equals the original but for Track I's
#    waveform and envelope, which are the bytes of the library's pulse-lead instrument.
# 2. Between two editors: "9" and Ctrl+Shift+C in one, Ctrl+Shift+V in the other while
#    the first still runs (the desktop's clipboard); both saved, Track I's instruments
#    are the same, and nothing else of the second song changed.
#   editor_instruments_e2e.sh EDITOR ZQK SOURCE_DIR [WORKDIR]
set -u
editor=$1
zqk=$2
source_dir=$3

here=$(dirname "$0")
. "$here/desktop.sh"
e2e_setup "${4:-}"
fail() { log "FAIL: $*"; screenshot "$work/failed.png" 2>/dev/null; exit 1; }
. "$here/editor_ui.sh"
desktop_start
export SDL_AUDIODRIVER=dummy

# Track I's waveform and envelope: header bytes 44..363.
instrument_bytes() { cmp -l "$1" "$2" | awk -v lo=45 -v hi=364 '$1 < lo || $1 > hi' ; }

open_settings() {
  screenshot "$work/before-settings.png"
  move_cursor 520 468
  xdotool click 1
  wait_screen_change "$work/before-settings.png" 15 || fail "the settings screen did not open"
  # Away from the fields, so a key's change is the only change on screen.
  move_cursor 600 300
}

# Presses keys and waits until the screen shows their effect.
keys_and_see() {
  screenshot "$work/before-keys.png"
  xdotool key "$@"
  wait_screen_change "$work/before-keys.png" 15 || fail "nothing changed on screen after $*"
}

# --- 1. Presets by keys, saved and compared.
song=$work/presets.zqk
cp "$source_dir/examples/sunrise.zqk" "$song"
start_editor "$song" presets.log
skip_splash
open_settings
keys_and_see 2
keys_and_see shift+4
screenshot "$work/presets.png"
close_with Return
[ "$(stat -c %s "$song")" = "$(stat -c %s "$source_dir/examples/sunrise.zqk")" ] || fail "the saved song has another size"
outside=$(instrument_bytes "$source_dir/examples/sunrise.zqk" "$song")
[ -z "$outside" ] || fail "bytes outside Track I's waveform and envelope changed: $outside"
"$zqk" instrument export "$song" 1 "$work/presets.zqki" >/dev/null || fail "cannot export Track I"
cmp -s <(tail -c +17 "$work/presets.zqki") <(tail -c +17 "$source_dir/share/zqk/instruments/pulse-lead.zqki") \
  || fail "Track I's waveform and envelope are not pulse 25% with the decay envelope"
log "presets by keys: ok"

# --- 2. Copied in one editor, pasted in another.
from=$work/from.zqk
to=$work/to.zqk
cp "$source_dir/examples/night-drive.zqk" "$from"
cp "$source_dir/examples/sunrise.zqk" "$to"
start_editor "$from" from.log
from_tpid=$tpid
skip_splash
open_settings
keys_and_see 9
keys_and_see ctrl+shift+c  # the sign says INSTRUMENT COPIED
from_wid=$wid

start_editor "$to" to.log
skip_splash
open_settings
keys_and_see ctrl+shift+v
close_with Return

tpid=$from_tpid
focus_window "$from_wid" || fail "the first editor did not get the focus back"
close_with Return

"$zqk" instrument export "$from" 1 "$work/from.zqki" >/dev/null || fail "cannot export the first song's Track I"
"$zqk" instrument export "$to" 1 "$work/to.zqki" >/dev/null || fail "cannot export the second song's Track I"
cmp -s "$work/from.zqki" "$work/to.zqki" || fail "the pasted instrument differs from the copied one"
"$zqk" instrument export "$source_dir/examples/sunrise.zqk" 1 "$work/before.zqki" >/dev/null \
  || fail "cannot export the demo song's Track I"
cmp -s "$work/from.zqki" "$work/before.zqki" && fail "the second song had that instrument already"
# Nothing but Track I's instrument (header bytes 24..363) changed in the second song.
outside=$(cmp -l "$source_dir/examples/sunrise.zqk" "$to" | awk '$1 < 25 || $1 > 364')
[ -z "$outside" ] || fail "bytes outside Track I's instrument changed: $outside"
log "copied and pasted between two editors: ok"
log "passed"
