# Shared part of the end-to-end scripts: a private X display with a window manager, and
# waits on real conditions (windows, dialogs, pixels, processes) instead of fixed sleeps.
# Source it, call e2e_setup (or define `fail MESSAGE`, which must exit, and set `work`, a
# folder for logs and screenshots, yourself); then call desktop_start.
#
#   e2e_setup [WORKDIR]        `work` (WORKDIR, or a new folder in /tmp named after the
#                              script), and `log` and `fail`, which tag lines with that name
#   desktop_start              Xvfb on a free display + openbox; exports the test environment
#   desktop_track PID          the process is killed when the script ends
#   window_of_pid PID [S]      id of a visible window of PID or of a child of PID (timeout wrappers)
#   wait_window TITLE [S]      id of a visible window with that title
#   wait_closed WID [S]        true once the window is no longer viewable
#   focus_window WID           activates the window and waits until it has the input focus
#   wait_exit PID [S]          false if the child process does not end; else its status in exit_status
#   screenshot FILE            the whole screen as PNG
#   visible_windows            the titles of the visible named windows, one per line
#   pixel X Y [FILE]           the colour at (X, Y) as #RRGGBB (of FILE, or of a fresh screenshot)
#   region X Y W H [FILE]      the colours of a rectangle, row by row, as one line
#   wait_pixel X Y COLOUR [S]  true once the screen shows COLOUR at (X, Y)
#   wait_pixel_not X Y COLOUR [S]  true once it shows any other colour there
#   wait_anything [S]          true once anything but black is on the screen
#   wait_screen_change FILE [S]    true once the screen differs from the screenshot FILE
# [S] is a limit in seconds, counted on the wall clock, so a busy machine only makes
# the waits longer, never shorter.

e2e_setup() {
  e2e_name=$(basename "$0" .sh)
  work=${1:-$(mktemp -d "/tmp/${e2e_name//_/-}.XXXXXX")}
  mkdir -p "$work"
  log() { echo "[$e2e_name] $*"; }
  fail() { log "FAIL: $*"; exit 1; }
}

desktop_pids=()
desktop_cleanup() {
  local p
  for p in "${desktop_pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
}
trap desktop_cleanup EXIT

desktop_track() { desktop_pids+=("$1"); }

# Runs COMMAND... until it succeeds or S seconds have passed; its status.
desktop_poll() {
  local limit=$(( $(date +%s) + $1 ))
  shift
  while :; do
    "$@" && return 0
    [ "$(date +%s)" -lt $limit ] || return 1
    sleep 0.02
  done
}

desktop_start() {
  # Xvfb picks a free display itself, so parallel tests never share one. Without
  # -noreset the server resets when its last client leaves (the first readiness probe)
  # and refuses connections for a moment: openbox then fails to start.
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  desktop_track $!
  desktop_poll 20 test -s "$work/display" || fail "Xvfb did not start"
  # Messages in Japanese, the original programs' texts, which the tests look for; the
  # rest of the locale C.UTF-8 (a UTF-8 one, or Japanese texts are blank; C, so that the
  # window manager's fonts and sizes do not change). GSettings in memory, or GTK warns
  # about dconf; no session bus, so nothing tries to start one.
  locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' ||
    fail "the locale ja_JP.UTF-8 is missing: run scripts/setup.sh as root"
  unset LC_ALL
  export DISPLAY=:$(head -1 "$work/display") LANG=C.UTF-8 LC_MESSAGES=ja_JP.UTF-8 GSETTINGS_BACKEND=memory \
         NO_AT_BRIDGE=1 DBUS_SESSION_BUS_ADDRESS=disabled:
  desktop_poll 20 eval 'xdpyinfo >/dev/null 2>&1' || fail "Xvfb does not answer"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  desktop_track $!
  desktop_poll 20 desktop_wm_ready || fail "openbox did not start"
}

# openbox announces itself (the supporting-window property) before it has finished
# starting; a window mapped in that moment can stay unmanaged, and SDL then waits for
# it forever. Its last start-up step gives the focus to its own supporting window.
desktop_wm_ready() {
  local support focus
  support=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ {print $NF}')
  [ -n "$support" ] || return 1
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  [ -n "$focus" ] && [ "$(( focus ))" = "$(( support ))" ]
}

window_of_pid() {
  local limit=$(( $(date +%s) + ${2:-30} )) p w
  while :; do
    for p in $1 $(pgrep -P "$1"); do
      w=$(xdotool search --onlyvisible --pid "$p" 2>/dev/null | head -1)
      [ -n "$w" ] && { echo "$w"; return 0; }
    done
    [ "$(date +%s)" -lt $limit ] || return 1
    sleep 0.02
  done
}

wait_window() {
  local limit=$(( $(date +%s) + ${2:-30} )) w
  while :; do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    # SDL's own message box carries only a UTF-8 title, which xdotool does not match.
    [ -n "$w" ] || w=$(xwininfo -name "$1" 2>/dev/null | awk '/Window id:/ {print $4; exit}')
    [ -n "$w" ] && { echo "$w"; return 0; }
    [ "$(date +%s)" -lt $limit ] || return 1
    sleep 0.02
  done
}

wait_closed() {
  desktop_poll "${2:-30}" eval "! xwininfo -id $1 2>/dev/null | grep -q IsViewable"
}

desktop_has_focus() { [ "$(( $(xdotool getwindowfocus 2>/dev/null || echo 0) ))" = "$(( $1 ))" ]; }

focus_window() {
  timeout 10 xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null
  desktop_poll 10 desktop_has_focus "$1"
}

wait_exit() {
  desktop_poll "${2:-30}" eval "! kill -0 $1 2>/dev/null" || return 1
  wait "$1"
  exit_status=$?
}

screenshot() { import -window root "$1" 2>/dev/null; }

visible_windows() {
  local w
  for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | sed -n 's/^xwininfo: Window id: [^ ]* "\(.*\)"$/\1/p'
  done
}

pixel() {
  local file=${3:-$work/pixel.png}
  [ -n "${3:-}" ] || screenshot "$file"
  convert "$file" -crop 1x1+"$1"+"$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1
}

region() {
  local file=${5:-$work/region.png}
  [ -n "${5:-}" ] || screenshot "$file"
  convert "$file" -crop "$3x$4+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | tr '\n' ' '
}

wait_pixel() { desktop_poll "${4:-15}" eval "[ \"\$(pixel $1 $2)\" = '$3' ]"; }
wait_pixel_not() { desktop_poll "${4:-15}" eval "[ \"\$(pixel $1 $2)\" != '$3' ]"; }

desktop_not_black() {
  screenshot "$work/any.png"
  [ "$(convert "$work/any.png" -format '%[fx:maxima.r+maxima.g+maxima.b>0]' info:)" = 1 ]
}
wait_anything() { desktop_poll "${1:-15}" desktop_not_black; }

desktop_changed() {
  screenshot "$work/change.png"
  ! cmp -s <(convert "$1" rgb:-) <(convert "$work/change.png" rgb:-)
}
wait_screen_change() { desktop_poll "${2:-15}" desktop_changed "$1"; }
