#!/bin/bash
# End-to-end test of the GTK song choosers and the SDL message box under Xvfb with
# openbox, driven with xdotool as a user would.
#   dialogs_e2e.sh DIALOG_PROBE [WORKDIR]
set -u
probe=$(realpath "$1")

. "$(dirname "$0")/desktop.sh"
e2e_setup "${2:-}"
desktop_start

songs=$work/songs
mkdir -p "$songs"
printf 'ZQK\x80' >"$songs/existing.zqk"
rm -f "$songs/newsong.zqk" "$songs/other.zqk"

# run_case NAME MODE PATH EXPECTED KEYS...: start the probe, wait for the dialog titled
# like MODE asks, send the key script, compare the probe's output. Once, in CI on a
# loaded machine, a dialog stayed open after all its keys (a key lost between xdotool
# and GTK, most likely): such a case reports what was on the screen and runs once more,
# so a dialog that never answers its keys still fails, and a wrong answer at once.
run_case() {
  try_case "$@" && return 0
  log "$1: trying once more"
  try_case "$@" || fail "$1: the dialog was still open after its keys, twice"
}

# One try of run_case; false if the probe had not ended 15 s after the last key.
try_case() {
  local name=$1 mode=$2 path=$3 expected=$4 title
  shift 4
  case $mode in
    save) title='ファイルの保存' ;;
    message) title='File error!' ;;
    *) title='ファイルの読み込み' ;;
  esac
  (cd "${case_dir:-$PWD}" && exec timeout -k 5 60 "$probe" "$mode" "$path") \
    >"$work/$name.out" 2>"$work/$name.err" &
  local tpid=$!
  local w
  w=$(wait_window "$title") || { kill $tpid; fail "$name: no window titled $title"; }
  sleep 0.6
  focus_window "$w" || { kill $tpid; fail "$name: the dialog did not get the focus"; }
  local step
  for step in "$@"; do
    case $step in
      type:*) xdotool type --delay 5 "${step#type:}" ;;
      pause) sleep 1 ;;  # a new window takes the focus
      *) xdotool key --clearmodifiers "$step" ;;
    esac
    sleep 0.3
  done
  if ! desktop_poll 15 eval "! kill -0 $tpid 2>/dev/null"; then
    log "$name: still open 15 s after its keys; windows: $(visible_windows | paste -sd '|')"
    [ -s "$work/$name.err" ] && log "$name: the probe said: $(paste -sd '|' <"$work/$name.err")"
    screenshot "$work/$name-stuck.png"
    # SDL turns SIGTERM into a quit event that nobody reads while a dialog runs.
    pkill -KILL -P $tpid
    wait $tpid
    wait_closed "$w" 10
    return 1
  fi
  wait $tpid
  local got
  got=$(cat "$work/$name.out")
  [ "$got" = "$expected" ] || fail "$name: got '$got', expected '$expected'"
  log "$name: ok ($got)"
}

run_case open-existing open "" "1 $songs/existing.zqk" ctrl+l "type:$songs/existing.zqk" Return
run_case open-escape open "" "0 " Escape
run_case create-new create "" "2 $songs/newsong.zqk" ctrl+a "type:$songs/newsong" Return \
  pause Return
run_case create-declined create "" "0 " ctrl+a "type:$songs/newsong" Return \
  pause Escape pause Escape
run_case create-existing create "" "1 $songs/existing.zqk" ctrl+a "type:$songs/existing.zqk" Return
run_case save-proposed save "$songs/existing.zqk" "1 $songs/existing.zqk" Return
run_case save-new-name save "$songs/existing.zqk" "2 $songs/other.zqk" ctrl+a "type:other" Return
# A relative proposal is taken from the working folder.
case_dir=$songs run_case save-relative save "existing.zqk" "1 $songs/existing.zqk" Return
run_case message message "" "0 " Return
log "passed"
