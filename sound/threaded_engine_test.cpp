// The engines with threads: the UI thread against the audio thread, and the paced
// thread that steps without an audio device. Built where the target has threads.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/null/paced_pull_thread.h"
#include "sound/editor_playback.h"
#include "sound/engine_rate.h"
#include "sound/player_engine.h"
#include "sound/sequencer.h"
#include "sound/synthesizer.h"
#include "tests/support/fake_audio_out.h"
#include "tests/support/song/test_songs.h"
#include "tests/support/sound/step_click_engine.h"

namespace {

class EngineThreads : public testing::Test, public StepClickEngine {};

// The UI thread starts and stops stepping and presses buttons while the audio thread
// renders; after StopStepTimer returns no step may run. (Run under ThreadSanitizer too.)
TEST_F(EngineThreads, StopStepTimerWaitsForARunningStep) {
    FakeAudioOut audio(engine, 64);
    audio.Start();
    audio.WaitForPulls(1);
    for (int round = 0; round < 50; ++round) {
        engine.StartStepTimer(1);
        engine.Play();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        engine.Rewind();
        engine.StopStepTimer();
        const std::int32_t after = engine.Position();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ASSERT_EQ(engine.Position(), after) << round;
        engine.Stop();
    }
    audio.Stop();
}

TEST_F(EngineThreads, TheTimerThreadStepsWithoutADevice) {
    using Clock = std::chrono::steady_clock;
    engine.StartStepTimer(10);
    engine.Play();
    const Clock::time_point start = Clock::now();
    PacedPullThread pull;
    pull.Start(engine, kOutputRate);
    while (engine.Position() < 5 && Clock::now() - start < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pull.Stop();
    const auto elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    const std::int32_t reached = engine.Position();
    EXPECT_GE(reached, 5);
    EXPECT_LE(reached, elapsedMs / 10);  // never ahead of the clock
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(engine.Position(), reached);
}

TEST(EditorPlaybackThreads, TimerThreadStepsWithoutADevice) {
    SoundSlotBank bank;
    bank.InitSound(true);
    Song song = SongBuilder().Size(16).Loop(0, 16).Wait(20).Build();
    EditorPlayback playback{bank, song};
    RebuildVoices(bank, song, VoiceOptions{});
    playback.Play(-1, true);
    PacedPullThread pull;
    pull.Start(playback, kOutputRate);
    for (int i = 0; i < 500 && playback.Position() < 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    pull.Stop();
    EXPECT_GE(playback.Position(), 1);
}

}  // namespace
