#!/usr/bin/env bash
# zqk.wasm is a WASI reactor that exports every call of zqk.h, malloc and free, and
# imports nothing but WASI. Usage: check_wasm_module.sh ZQK.WASM HEADER
set -euo pipefail
module="$1"
header="$2"
declared="$( (grep -oE '^ZQK_API [^(]*\bzqk_[a-z0-9_]+\(' "$header" | grep -oE 'zqk_[a-z0-9_]+'; echo malloc; echo free; echo _initialize) | sort -u)"
exported="$(wasm-objdump -x -j Export "$module" | grep -oE '^ - func\[[0-9]+\] .* -> "[^"]+"' | sed 's/.*-> "\(.*\)"/\1/' | sort -u)"
if [ "$declared" != "$exported" ]; then
  echo "exported functions differ from the header's calls, malloc, free and _initialize:" >&2
  diff <(echo "$declared") <(echo "$exported") >&2 || true
  exit 1
fi
imports="$(wasm-objdump -x -j Import "$module" | grep -oE '<- [^ ]+' | sed 's/<- //')"
foreign="$(echo "$imports" | grep -v '^wasi_snapshot_preview1\.' || true)"
if [ -n "$foreign" ]; then
  echo "imports from outside WASI:" >&2
  echo "$foreign" >&2
  exit 1
fi
echo "$(echo "$declared" | wc -l) functions exported; $(echo "$imports" | wc -l) imports, all from wasi_snapshot_preview1"
