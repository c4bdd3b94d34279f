// The editor's in-stream stepping: exact frames, the loop option, stop and edits.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "sound/editor_playback.h"
#include "sound/player_engine.h"
#include "sound/sequencer.h"
#include "sound/synthesizer.h"
#include "sound/test_songs.h"

namespace {

class EditorPlaybackTest : public testing::Test {
protected:
    void Start(Song s, std::int32_t position, std::uint8_t options) {
        song = std::move(s);
        RebuildVoices(bank, song, ProgramForm::Editor);
        playback.Play(position, options);
    }
    // Renders one frame at a time and notes the frame at which each step happened.
    std::vector<std::uint64_t> StepFrames(std::uint64_t frames) {
        std::vector<std::uint64_t> at;
        std::int16_t out[2];
        std::int32_t last = playback.Position();
        for (std::uint64_t f = 0; f < frames; ++f) {
            playback.RenderAudio(out, 1);
            if (playback.Position() != last) {
                at.push_back(f);
                last = playback.Position();
            }
        }
        return at;
    }
    SoundSlotBank bank;
    Song song;
    EditorPlayback playback{bank, song};
    void SetUp() override { bank.InitSound(true); }
};

// Step k sounds at frame StepSample(k, wait) of the stream, the first one wait after play,
// however the stream is cut into callbacks.
TEST_F(EditorPlaybackTest, StepsLandOnTheirFrames) {
    SongBuilder b;
    b.Size(16).Loop(0, 16).Wait(45);
    Start(b.Build(), -1, kLoopOption);
    const std::vector<std::uint64_t> at = StepFrames(StepSample(20, 45) + 1);
    ASSERT_EQ(at.size(), 20u);
    for (std::uint64_t k = 1; k <= 20; ++k) EXPECT_EQ(at[k - 1], StepSample(k, 45)) << "step " << k;
    EXPECT_EQ(playback.Position(), 19 % 16);
}

TEST_F(EditorPlaybackTest, LoopOffStopsPastTheEndAndStopKeepsTheLastStep) {
    Start(SongBuilder().Size(16).Loop(0, 3).Wait(20).Build(), 0, 0);
    std::vector<std::int16_t> out(2 * 22050);
    playback.RenderAudio(out.data(), out.size() / 2);
    EXPECT_FALSE(playback.Playing());
    EXPECT_EQ(playback.Position(), 3);  // steps 1 and 2 played, then the end
    Start(SongBuilder().Size(16).Loop(0, 16).Wait(20).Build(), 5, kLoopOption);
    playback.RenderAudio(out.data(), StepSample(2, 20) + 1);
    EXPECT_EQ(playback.Stop(), 7);
    playback.RenderAudio(out.data(), out.size() / 2);
    EXPECT_EQ(playback.Position(), 7);  // nothing steps after the stop
}

// An edit made between two callbacks is heard at the next step.
TEST_F(EditorPlaybackTest, EditsAreHeardFromTheNextStep) {
    Start(SongBuilder().Size(16).Loop(0, 16).Wait(20).Length(0, 50).Build(), -1, kLoopOption);
    std::vector<std::int16_t> out(2 * 441);
    playback.RenderAudio(out.data(), 441);  // step 0 at frame 441 is not yet due
    {
        SoundSlotBank::Locked hold(bank);
        song.tracks[0][0] = 1u << 3;
    }
    playback.RenderAudio(out.data(), 1);
    EXPECT_TRUE(bank.SlotPlaying(403));
}

// A wait of 0 steps once per frame instead of never.
TEST_F(EditorPlaybackTest, WaitZeroStepsOncePerFrame) {
    Start(SongBuilder().Size(16).Loop(0, 16).Wait(0).Build(), -1, kLoopOption);
    std::vector<std::int16_t> out(2 * 1000);
    playback.RenderAudio(out.data(), 1000);
    EXPECT_EQ(playback.Position(), -1);
    playback.FrameTick();
    playback.FrameTick();
    EXPECT_EQ(playback.Position(), 1);
}

TEST_F(EditorPlaybackTest, TimerThreadStepsWithoutADevice) {
    Start(SongBuilder().Size(16).Loop(0, 16).Wait(20).Build(), -1, kLoopOption);
    playback.UseTimerThread();
    for (int i = 0; i < 500 && playback.Position() < 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    playback.StopTimerThread();
    EXPECT_GE(playback.Position(), 1);
}

}  // namespace
