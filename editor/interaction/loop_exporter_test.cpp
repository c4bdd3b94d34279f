#include "editor/interaction/loop_exporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host_loop/run_soon_task_runner.h"
#include "song/song_file.h"

namespace {

// Records what it was asked to write; the outcome says whether the export was cancelled.
class RecordingWriter final : public LoopWriter {
  public:
    std::string Refusal(const SongHeader&) const override { return refusal; }
    std::string PathBeside(const std::string& songPath) const override { return songPath + ".wav"; }
    LoopExportOutcome Write(Song song, const std::string& path, const std::string& title,
                            const CancelFlag& cancel) override {
        written.push_back(path + " " + title + " " + std::to_string(song.header.musicWait));
        LoopExportOutcome outcome;
        outcome.end = cancel.Cancelled() ? LoopExportEnd::Cancelled : LoopExportEnd::Done;
        outcome.path = path;
        return outcome;
    }

    std::string refusal;
    std::vector<std::string> written;  // "path title musicWait"
};

Song SongWithWait(std::uint32_t wait) {
    Song song;
    InitNewSong(song);
    song.header.musicWait = wait;
    return song;
}

// The exports run on the host's loop, as in a browser: nothing is written inside the
// call, a newer request replaces one not yet started, and the outcome waits to be taken.
TEST(LoopExporter, ExportsOnTheRunnerAndTheNewestWaitingRequestWins) {
    RecordingWriter writer;
    RunSoonTaskRunner runner;
    LoopExporter exporter(writer, runner);
    exporter.ExportBeside(SongWithWait(100), "tunes/a.zqk");
    exporter.ExportBeside(SongWithWait(120), "tunes/b.zqk");
    EXPECT_TRUE(writer.written.empty());
    EXPECT_FALSE(exporter.TakeOutcome());
    runner.RunPending();
    EXPECT_EQ(writer.written, std::vector<std::string>{"tunes/b.zqk.wav b 120"});
    const auto outcome = exporter.TakeOutcome();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->end, LoopExportEnd::Done);
    EXPECT_EQ(outcome->path, "tunes/b.zqk.wav");
    EXPECT_FALSE(exporter.TakeOutcome());
}

TEST(LoopExporter, ASongTheWriterRefusesIsAnsweredAtOnce) {
    RecordingWriter writer;
    writer.refusal = "the song has no loop";
    RunSoonTaskRunner runner;
    LoopExporter exporter(writer, runner);
    exporter.ExportBeside(SongWithWait(100), "a.zqk");
    EXPECT_EQ(runner.Waiting(), 0u);
    const auto outcome = exporter.TakeOutcome();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->end, LoopExportEnd::SongRefused);
    EXPECT_EQ(outcome->problem, "the song has no loop");
    EXPECT_EQ(outcome->path, "a.zqk.wav");
    EXPECT_TRUE(writer.written.empty());
}

// Closing the editor never waits on an export: one not yet started is dropped.
TEST(LoopExporter, ClosingDropsTheWaitingExport) {
    RecordingWriter writer;
    RunSoonTaskRunner runner;
    {
        LoopExporter exporter(writer, runner);
        exporter.ExportBeside(SongWithWait(100), "a.zqk");
    }
    runner.RunPending();
    EXPECT_TRUE(writer.written.empty());
}

}  // namespace
