#!/usr/bin/env bash
# Builds the sound engine's and the player's engine tests with ThreadSanitizer (build-tsan)
# and runs them: among them the audio thread rendering and stepping while the window
# thread plays, stops, rewinds and loads songs, and the editor's frame loop editing the
# song while its audio thread steps through it. Any data race or lock-order report fails.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${ZQK_TSAN_BUILD:-build-tsan}"
jobs="$(nproc)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQK_TSAN=ON -DZQK_GUI=OFF \
      -DZQK_GENERATORS=OFF -DZQK_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target sound_test sound_thread_test player_engine_test run_editor_test
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1}"
"$build/sound/sound_test"
"$build/sound/sound_thread_test"
"$build/player/player_engine_test"
"$build/editor/interaction/run_editor_test" --gtest_filter='FrameTest.*'
# The threaded tests again: a race that shows once in a while still shows. The player's
# cases already vary the device's block size, the length of a load and the order of
# the commands; the timer tests are short, so they run many times.
"$build/player/player_engine_test" --gtest_filter='*WhileTheAudioThreadRuns*' --gtest_repeat=5
"$build/sound/sound_thread_test" --gtest_repeat=30
"$build/editor/interaction/run_editor_test" --gtest_filter='*WhileTheAudioThreadPlays*' --gtest_repeat=20
