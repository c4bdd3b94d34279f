// Ctrl+E in a browser: the loop WAV made at once, offered as a download named as the
// desktop names the file beside the song, and the outcome the editor's sign reports.
#include "editor/interaction/loop_wav_downloads.h"

#include <gtest/gtest.h>

#include "drum_samples.h"
#include "export/loop_wav_render.h"
#include "tests/support/song/test_songs.h"

namespace {

TEST(LoopWavDownloads, MakesTheSongsLoopWavUnderItsName) {
    const Song song = SongBuilder().Size(8).Loop(2, 6).Wait(100).Key(0, 2, 5).Build();
    LoopWavDownloads exports(drum_samples::Find, "ZQK Studio test");
    exports.ExportBeside(song, "/tunes/march.zqk");
    const auto outcome = exports.TakeOutcome();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->end, LoopExportEnd::Done) << outcome->problem;
    EXPECT_EQ(outcome->path, "/tunes/march.wav");
    EXPECT_FALSE(exports.TakeOutcome());
    const auto download = exports.TakeDownload();
    ASSERT_TRUE(download);
    EXPECT_EQ(download->name, "march.wav");
    EXPECT_EQ(download->bytes,
              RenderLoopWav(song, drum_samples::Find, "march", "ZQK Studio test").bytes);
    EXPECT_FALSE(exports.TakeDownload());
}

TEST(LoopWavDownloads, ASongThatCannotLoopIsRefusedWithNoDownload) {
    const Song song = SongBuilder().Size(8).Loop(5, 5).Wait(100).Key(0, 2, 5).Build();
    LoopWavDownloads exports(drum_samples::Find, "ZQK Studio test");
    exports.ExportBeside(song, "/song.zqk");
    const auto outcome = exports.TakeOutcome();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->end, LoopExportEnd::SongRefused);
    EXPECT_EQ(outcome->problem, SeamlessLoopExportRefusal(song.header));
    EXPECT_FALSE(outcome->problem.empty());
    EXPECT_FALSE(exports.TakeDownload());
}

}  // namespace
