// Costs of undo and of recovery copies: undoing a 1024-step paste, the history that
// 10,000 note toggles take, and a piano-roll frame with and without a recovery copy
// handed to the writer thread.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>

#include "editor/history/undo_recorder.h"
#include "editor/recovery/recovery_keeper.h"
#include "editor/recovery/recovery_writer.h"
#include "tests/support/interaction/headless_editor.h"

namespace {

Song LongSong() {
    Song song;
    InitNewSong(song);
    song.header.musicSize = 4096;
    ResizeTracks(song);
    for (std::size_t i = 0; i < 4096; i += 3) song.tracks[i % 4][i] = 0x03000101u;
    return song;
}

void BM_UndoOfA1024StepPaste(benchmark::State& state) {
    Song song = LongSong();
    UndoRecorder recorder;
    recorder.Start(song);
    UndoFrame frame;
    frame.blockMode = 1;
    frame.mousePressed = frame.mouseHeld = true;
    recorder.BeforeHandlers(song, frame);
    for (std::size_t i = 0; i < 1024; ++i)
        song.tracks[0][1000 + i] = 0x01FFFFFFu ^ static_cast<StepWord>(i);
    recorder.AfterHandlers(song);
    recorder.EndStep(song);
    UndoRecorder::Result result;
    for (auto _ : state) {
        recorder.Undo(song, result);
        state.PauseTiming();
        recorder.Redo(song, result);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoOfA1024StepPaste)->Unit(benchmark::kMicrosecond);

void BM_HistoryOf10000NoteToggles(benchmark::State& state) {
    for (auto _ : state) {
        Song song = LongSong();
        const std::size_t heapBefore = mallinfo2().uordblks;
        UndoRecorder recorder;
        recorder.Start(song);
        const std::size_t heapWithBaseline = mallinfo2().uordblks;
        UndoFrame frame;
        for (std::uint32_t i = 0; i < 10000; ++i) {
            frame.mousePressed = frame.mouseHeld = true;
            frame.track = static_cast<std::int32_t>(i % 4);
            recorder.BeforeHandlers(song, frame);
            song.tracks[i % 4][(i * 7) % 4096] ^= 1u << (i % 24);
            recorder.AfterHandlers(song);
            frame.mousePressed = frame.mouseHeld = false;
            recorder.BeforeHandlers(song, frame);
        }
        state.counters["steps"] = static_cast<double>(recorder.History().UndoableCount());
        state.counters["history_bytes"] = static_cast<double>(recorder.History().MemoryBytes());
        // Heap the history takes, the recorder's copy of the song (its baseline) left out.
        state.counters["history_heap_bytes"] =
            static_cast<double>(mallinfo2().uordblks - heapWithBaseline);
        state.counters["baseline_heap_bytes"] = static_cast<double>(heapWithBaseline - heapBefore);
    }
}
BENCHMARK(BM_HistoryOf10000NoteToggles)->Unit(benchmark::kMillisecond)->Iterations(3);

// One piano-roll frame of a 4096-step song; with arg 1 the frame hands a recovery copy to
// the writer thread, which writes it (synced) while the frame runs.
void BM_RollFrameWithRecoveryCopy(benchmark::State& state) {
    HeadlessEditor editor(true, true);
    editor.song = LongSong();
    editor.Prepare();
    const auto dir =
        std::filesystem::temp_directory_path() / ("zqk-bench-" + std::to_string(getpid()));
    ThreadTaskRunner writerThread;
    RecoveryWriter writer((dir / "copy.zqkr").string(), "/bench.zqk", writerThread);
    RecoveryKeeper keeper(editor.song, writer);
    keeper.MarkUnsaved(0);
    const bool copies = state.range(0) != 0;
    for (auto _ : state) {
        if (copies) keeper.WriteNow();
        editor.Frame();
        // The write runs on; the next frame starts once it is done, as with the real
        // spacing of 2 to 10 s between copies. Both arguments wait alike.
        state.PauseTiming();
        writer.Flush();
        state.ResumeTiming();
    }
    writer.Flush();
    state.counters["copies_written"] = static_cast<double>(writer.WritesDone());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RollFrameWithRecoveryCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
