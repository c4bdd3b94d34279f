#!/usr/bin/env bash
# Builds the fuzz targets (clang++, libFuzzer, AddressSanitizer + UndefinedBehaviorSanitizer)
# in the sanitizer build (build-sanitize, shared with test.sh --full) and runs each one for
# SECONDS (default 60) on its seed corpus.
# Any crash, leak, sanitizer report, timeout or failed check fails the script; the input
# that caused it is kept in build-sanitize/findings/<target>/ (add it to fuzz/regressions/<target>/
# once fixed). Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (targets: song picture drum editor library midi
# instrument)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(song picture drum editor library midi instrument)
. scripts/sanitizer-build.sh
build="$sanitizer_build"
configure_sanitizer_build
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

failed=()
for target in "${targets[@]}"; do
  work="$build/fuzz-work/$target"
  findings="$build/findings/$target"
  log="$build/fuzz-work/$target.log"
  rm -rf "$work"
  mkdir -p "$work" "$findings"
  # New inputs go into the work folder; the committed seeds are only read.
  if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=120 -rss_limit_mb=3072 \
       -print_final_stats=1 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
    execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    last="$(grep -E ' cov: [0-9]+ ft: ' "$log" | tail -1 || true)"
    cov="$(sed -E -n 's/.* cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+).*/cov \1, ft \2, corpus \3/p' <<<"$last")"
    echo "fuzz $target: ${execs:-?} executions in ${seconds} s, ${cov:-no coverage line}, no findings"
  else
    echo "fuzz $target: FINDING (log $log, input in $findings/)" >&2
    tail -n 60 "$log" >&2
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz targets with findings: ${failed[*]}" >&2
  exit 1
fi
