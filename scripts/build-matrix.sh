#!/usr/bin/env bash
# Builds every build type with g++ and with clang++, warnings as errors, tests included,
# each in build-matrix/<compiler>-<type>. Usage: scripts/build-matrix.sh [COMPILER-TYPE...]
# (e.g. gcc-MinSizeRel clang-Debug); no argument builds all eight.
set -euo pipefail
cd "$(dirname "$0")/.."
combos=("$@")
if [ ${#combos[@]} -eq 0 ]; then
  for compiler in gcc clang; do
    for type in Debug Release RelWithDebInfo MinSizeRel; do combos+=("$compiler-$type"); done
  done
fi
mkdir -p build-matrix
failed=()
for combo in "${combos[@]}"; do
  compiler="${combo%%-*}"
  type="${combo#*-}"
  case "$compiler" in
    gcc) cc=gcc cxx=g++ ;;
    clang) cc=clang cxx=clang++ ;;
    *) echo "unknown compiler in $combo" >&2; exit 2 ;;
  esac
  dir="build-matrix/$combo"
  start=$SECONDS
  if cmake -S . -B "$dir" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE="$type" \
       -DZQK_WERROR=ON -DZQK_BENCHMARKS=ON -DBUILD_TESTING=ON >/dev/null &&
     cmake --build "$dir" -j"$(nproc)" >"$dir.log" 2>&1; then
    echo "$combo: built in $(( SECONDS - start )) s"
  else
    echo "$combo: FAILED (log $dir.log)" >&2
    grep -E "error|warning" "$dir.log" | head -20 >&2 || true
    failed+=("$combo")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "failed: ${failed[*]}" >&2; exit 1; }
