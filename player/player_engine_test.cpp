// The player's commands over the real sound engine, with the test pulling the audio.
#include "sound/player_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "player/player_app.h"
#include "player/player_engine_steps.h"
#include "song/song_file.h"
#include "sound/sound_slot_bank.h"
#include "sound/synthesizer.h"
#include "tests/support/fake_audio_out.h"
#include "tests/support/player/player_test_support.h"

namespace {

class PlayerEngineTest : public testing::Test {
  protected:
    PlayerEngineTest()
        : folder("player_engine_test"),
          engine(bank, song),
          steps(engine),
          app(song, PlayerServices{steps, dialogs, messages, [this](Song& s) {
                                       ResizeTracks(s);
                                       RebuildVoices(bank, s, kPlayedSongVoices);
                                   }}) {
        bank.InitSound(true);
    }

    void Render(std::size_t frames) { device.Pull(frames); }

    SongFolder folder;
    Song song;
    SoundSlotBank bank;
    PlayerEngine engine;
    PlayerEngineSteps steps;
    ScriptedDialogs dialogs;
    RecordingMessages messages;
    PlayerApp app;
    FakeAudioOut device{engine};
};

// 40 ms per step is 882 frames at 22050 Hz.
constexpr std::size_t kStepFrames = 882;

TEST_F(PlayerEngineTest, NothingStepsBeforeTheFirstLoadEvenWhenPlayIsPressed) {
    app.PlayerCommand(kCommandPlay);
    Render(10 * kStepFrames);
    EXPECT_FALSE(engine.Playing());
    EXPECT_EQ(engine.Position(), -1);
}

TEST_F(PlayerEngineTest, LoadWaitsStoppedThenPlayStartsAtStepZeroOneWaitLater) {
    app.PlayerCommand(kCommandLoad, folder.WriteSong("a.zqk", 40, 16, 16));
    Render(3 * kStepFrames);
    EXPECT_EQ(engine.Position(), -1) << "stopped after a load";
    app.PlayerCommand(kCommandPlay);
    EXPECT_TRUE(engine.Playing());
    Render(kStepFrames / 2);
    EXPECT_EQ(engine.Position(), 0);  // the tick timer kept running while stopped
    Render(kStepFrames);
    EXPECT_EQ(engine.Position(), 1);
}

TEST_F(PlayerEngineTest, StopThenPlayGoesOnAndRewindRestartsAtStepZero) {
    app.PlayerCommand(kCommandLoad, folder.WriteSong("a.zqk", 40, 16, 16));
    Render(kStepFrames / 2);  // half way to the first tick
    app.PlayerCommand(kCommandPlay);
    Render(3 * kStepFrames);
    EXPECT_EQ(engine.Position(), 2);
    app.PlayerCommand(kCommandStop);
    Render(5 * kStepFrames);
    EXPECT_EQ(engine.Position(), 2);
    app.PlayerCommand(kCommandPlay);
    Render(kStepFrames);
    EXPECT_EQ(engine.Position(), 3);
    app.PlayerCommand(kCommandRewind);
    EXPECT_EQ(engine.Position(), -1);
    Render(kStepFrames);
    EXPECT_EQ(engine.Position(), 0);
}

TEST_F(PlayerEngineTest, LoopsBetweenTheLoopMarkersForever) {
    app.PlayerCommand(kCommandLoad, folder.WriteSong("a.zqk", 40, 16, 4));
    Render(kStepFrames / 2);
    app.PlayerCommand(kCommandPlay);
    std::vector<std::int32_t> seen;
    for (int i = 0; i < 10; ++i) {
        Render(kStepFrames);
        seen.push_back(engine.Position());
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1}));
    EXPECT_TRUE(engine.Playing());
}

TEST_F(PlayerEngineTest, NewLoadRestartsTheStepTimerWithTheNewWait) {
    app.PlayerCommand(kCommandLoad, folder.WriteSong("a.zqk", 40, 16, 16));
    app.PlayerCommand(kCommandPlay);
    Render(4 * kStepFrames);
    app.OpenSongFile(folder.WriteSong("b.zqk", 100, 16, 16));  // 2205 frames per step
    EXPECT_EQ(engine.Position(), -1);
    Render(2205 - 10);
    EXPECT_EQ(engine.Position(), -1);
    Render(20);
    EXPECT_EQ(engine.Position(), 0);
}

// The audio thread pulls without pause while the window thread loads songs and presses
// buttons; a ThreadSanitizer build of these reports any race. The cases vary what the
// interleavings depend on: the device's block size, how long a load keeps rebuilding
// voices (the note length), and the order of the commands, which changes every round.
struct ThreadedCase {
    const char* name;
    std::size_t block;        // frames per pull of the audio thread
    std::int32_t noteLength;  // samples per voice; 0: a new song's
    int rounds;
};

class WhileTheAudioThreadRuns : public PlayerEngineTest,
                                public testing::WithParamInterface<ThreadedCase> {};

TEST_P(WhileTheAudioThreadRuns, CommandsAndLoads) {
    const ThreadedCase c = GetParam();
    const std::string a = folder.WriteSong("a.zqk", 20, 64, 64, c.noteLength);
    const std::string b = folder.WriteSong("b.zqk", 25, 8, 8, c.noteLength);
    // Open a or b, rewind, stop, play: each round takes the next order of the four.
    std::array<int, 4> order{0, 1, 2, 3};
    FakeAudioOut audio(engine, c.block);
    audio.Start();
    audio.WaitForPulls(1);
    for (int round = 0; round < c.rounds; ++round) {
        for (int command : order) {
            switch (command) {
                case 0:
                    app.OpenSongFile(round % 2 == 0 ? a : b);
                    break;
                case 1:
                    app.Press(20, 66);
                    break;  // rewind
                case 2:
                    app.Press(120, 66);
                    break;  // stop
                default:
                    app.Press(70, 66);
                    break;  // play
            }
        }
        std::next_permutation(order.begin(), order.end());
    }
    app.OpenSongFile(b);
    app.Press(70, 66);
    audio.WaitForPulls(2);
    audio.Stop();
    EXPECT_TRUE(engine.Playing());
    EXPECT_EQ(song.header.musicSize, 8u);
    EXPECT_LT(engine.Position(), 8);
    EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Player, WhileTheAudioThreadRuns,
                         testing::Values(ThreadedCase{"LongNotesLargeBlocks", 512, 0, 8},
                                         ThreadedCase{"LongNotesSingleFrames", 1, 0, 4},
                                         ThreadedCase{"ShortNotesSmallBlocks", 64, 200, 24},
                                         ThreadedCase{"ShortNotesHugeBlocks", 4096, 200, 24},
                                         ThreadedCase{"ShortNotesOddBlocks", 37, 40, 24}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every bundled song opens as if named on the command line and sounds at once.
TEST_F(PlayerEngineTest, BundledSongsLoadAndPlay) {
    std::vector<std::filesystem::path> songs;
    for (const auto& entry : std::filesystem::directory_iterator(ZQK_EXAMPLES_DIR)) {
        if (entry.path().extension() == ".zqk") songs.push_back(entry.path());
    }
    if (songs.empty()) GTEST_SKIP() << "no bundled songs in " << ZQK_EXAMPLES_DIR;
    for (const auto& path : songs) {
        EXPECT_EQ(app.OpenSongFile(path.string()), 1) << path;
        EXPECT_TRUE(messages.shown.empty()) << path;
        EXPECT_TRUE(engine.Playing()) << path;
        std::vector<std::int16_t> out(2 * 22050 * 2);
        engine.RenderAudio(out.data(), 22050 * 2);
        EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](std::int16_t v) { return v != 0; }))
            << path << " is silent";
        EXPECT_GE(engine.Position(), 0) << path;
    }
}

}  // namespace
