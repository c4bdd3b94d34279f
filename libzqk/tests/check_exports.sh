#!/usr/bin/env bash
# The shared library exports exactly the calls its header declares, and its SONAME is
# libzqk.so.<major>. Usage: check_exports.sh LIBRARY HEADER
set -euo pipefail
library="$1"
header="$2"
declared="$(grep -oE '^ZQK_API [^(]*\bzqk_[a-z0-9_]+\(' "$header" | grep -oE 'zqk_[a-z0-9_]+' | sort -u)"
exported="$(nm -D --defined-only "$library" | awk '{print $3}' | sed 's/@.*//' | grep -v '^ZQK_' | sort -u)"
if [ "$declared" != "$exported" ]; then
  echo "exported symbols differ from the header's calls:" >&2
  diff <(echo "$declared") <(echo "$exported") >&2 || true
  exit 1
fi
major="$(grep -oE '^#define ZQK_VERSION_MAJOR [0-9]+' "$header" | awk '{print $3}')"
soname="$(objdump -p "$library" | awk '$1 == "SONAME" {print $2}')"
if [ "$soname" != "libzqk.so.$major" ]; then
  echo "SONAME is '$soname', expected libzqk.so.$major" >&2
  exit 1
fi
echo "$(echo "$declared" | wc -l) calls exported, SONAME $soname"
