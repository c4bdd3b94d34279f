#!/usr/bin/env bash
# The manual pages format without a single groff warning, and they cover exactly the
# commands and options that the programs' --help lists (so a new command or option
# missing from either side fails here), each dated with the release.
# usage: man_pages_test.sh MAN_DIR ZQK_H RELEASE_DATE ZQK [EDITOR PLAYER]
# (MAN_DIR: the pages as the build dates them; ZQK_H: libzqk's header)
set -euo pipefail
man=$1
header=$2
release_date=$3
zqk=$4
editor=${5:-}
player=${6:-}
if ! command -v groff >/dev/null; then
  echo "SKIPPED: groff is missing (Debian package groff-base)"
  exit 77
fi
status=0
fail() { echo "FAIL: $*"; status=1; }
# The pages are English: so is the --help they are held against.
export LC_ALL=C.UTF-8
unset LANGUAGE

for page in "$man"/*.1 "$man"/*.3; do
  date=$(sed -n '1s/^\.TH [^ ]* [0-9] \([^ ]*\) .*/\1/p' "$page")
  [ "$date" = "$release_date" ] || fail "$(basename "$page") is dated '$date', not the release's $release_date"
  for device in ps utf8; do
    warnings=$(LC_ALL=C.UTF-8 groff -ww -man -T"$device" -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "groff -T$device $(basename "$page"):"$'\n'"$warnings"
  done
done

# Options: every --name in the help text and in the page (\-\-name in roff).
help_options() { grep -o -- '--[a-z][a-z-]*' | sort -u; }
page_options() { grep -o '\\-\\-[a-z][a-z-]*' "$1" | sed 's/\\-\\-/--/' | sort -u; }
compare() {  # what, from help, from the page
  if [ "$2" != "$3" ]; then
    fail "$1 differ between --help and the page:"
    diff <(echo "$2") <(echo "$3") | sed -n 's/^</  only in --help:/p; s/^>/  only in the page:/p' || true
  fi
}

help=$("$zqk" --help)
compare "zqk's commands" \
  "$(echo "$help" | sed -n 's/^  \([a-z][a-z]*\) .*/\1/p' | sort -u)" \
  "$(sed -n 's/^\.BI "zqk \([a-z][a-z]*\) .*/\1/p' "$man/zqk.1" | sort -u)"
compare "zqk's options" "$(echo "$help" | help_options)" "$(page_options "$man/zqk.1")"
# zqk(3): its synopsis names exactly the calls of zqk.h.
compare "libzqk's calls" \
  "$(grep -oE '^ZQK_API [^(]*\bzqk_[a-z0-9_]+\(' "$header" | grep -oE 'zqk_[a-z0-9_]+' | sort -u)" \
  "$(sed -n 's/^\.BI "[^"]*\b\(zqk_[a-z0-9_]*\)(.*/\1/p' "$man/zqk.3" | sort -u)"

# The stems are named alike in both: NAME-1.EXT ... NAME-drums.EXT for OUT = NAME.EXT.
"$zqk" help render | grep -q 'also write NAME-1, NAME-2, NAME-3 and NAME-drums' ||
  fail "zqk help render does not name the stems NAME-1 ... NAME-drums"
grep -q '^\.IR NAME \\-drums\. EXT \.$' "$man/zqk.1" ||
  fail "zqk.1 does not name the stems NAME-1.EXT ... NAME-drums.EXT"

# The editor's FILES section names every file it writes.
editor_files=$(sed -n '/^\.SH FILES/,/^\.SH /p' "$man/zqk-editor.1")
for written in '.IR name .wav' 'recovery/' '.broken' 'tmp' 'recently\-used.xbel'; do
  grep -qF -- "$written" <<<"$editor_files" || fail "zqk-editor.1 FILES does not name $written"
done

if [ -n "$editor" ]; then
  compare "zqk-editor's options" "$("$editor" --help | help_options)" "$(page_options "$man/zqk-editor.1")"
  compare "zqk-player's options" "$("$player" --help | help_options)" "$(page_options "$man/zqk-player.1")"
fi
[ $status -eq 0 ] && echo "man pages: ok"
exit $status
