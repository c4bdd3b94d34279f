#!/usr/bin/env bash
# The menu entries pass desktop-file-validate with no output; the AppStream metadata passes
# `appstreamcli validate --no-net`.
# usage: desktop_metadata_test.sh APPLICATIONS_DIR METAINFO_DIR
set -euo pipefail
applications=$1
metainfo=$2
for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is missing (Debian packages desktop-file-utils, appstream; see scripts/setup.sh)"
    exit 77
  fi
done
status=0
for entry in "$applications"/*.desktop; do
  report=$(desktop-file-validate "$entry" 2>&1) || true
  if [ -n "$report" ]; then
    echo "FAIL: desktop-file-validate $entry:"; echo "$report"; status=1
  fi
done
for file in "$metainfo"/*.metainfo.xml; do
  if ! appstreamcli validate --no-net --explain "$file"; then
    echo "FAIL: appstreamcli validate $file"; status=1
  fi
done
[ $status -eq 0 ] && echo "desktop metadata: ok"
exit $status
