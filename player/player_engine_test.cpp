// The player's commands over the real sound engine, with the test pulling the audio.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "player/player_app.h"
#include "player/player_engine_steps.h"
#include "player/player_test_support.h"
#include "sound/player_engine.h"
#include "sound/sound_slot_bank.h"
#include "sound/synthesizer.h"

namespace {

class PlayerEngineTest : public testing::Test {
protected:
    PlayerEngineTest()
        : folder("player_engine_test"),
          engine(bank, song),
          steps(engine),
          app(song, PlayerServices{steps, dialogs, messages, [this](Song& s) {
                  RebuildVoices(bank, s, ProgramForm::Player);
              }}) {
        bank.InitSound(true);
    }

    void Render(std::size_t frames) {
        std::vector<std::int16_t> out(2 * 256);
        while (frames > 0) {
            const std::size_t n = std::min<std::size_t>(frames, 256);
            engine.RenderAudio(out.data(), n);
            frames -= n;
        }
    }

    SongFolder folder;
    Song song;
    SoundSlotBank bank;
    PlayerEngine engine;
    PlayerEngineSteps steps;
    ScriptedDialogs dialogs;
    RecordingMessages messages;
    PlayerApp app;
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

// The audio thread renders without pause while the window thread presses buttons and
// loads songs; a ThreadSanitizer build of this test reports any race.
TEST_F(PlayerEngineTest, CommandsAndLoadsWhileTheAudioThreadRuns) {
    const std::string a = folder.WriteSong("a.zqk", 20, 64, 64);
    const std::string b = folder.WriteSong("b.zqk", 25, 8, 8);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<std::int16_t> out(2 * 512);
        while (!done.load()) engine.RenderAudio(out.data(), 512);
    });
    for (int round = 0; round < 20; ++round) {
        app.OpenSongFile(round % 2 == 0 ? a : b);
        app.Press(20, 66);   // rewind
        app.Press(120, 66);  // stop
        app.Press(70, 66);   // play
    }
    done.store(true);
    audio.join();
    EXPECT_TRUE(engine.Playing());
    EXPECT_EQ(song.header.musicSize, 8u);
    EXPECT_LT(engine.Position(), 8);
    EXPECT_TRUE(messages.shown.empty());
}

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
