// The editor's in-stream stepping: exact frames, the loop option, stop and edits.
#include "sound/editor_playback.h"

#include <gtest/gtest.h>

#include <vector>

#include "sound/player_engine.h"
#include "sound/sequencer.h"
#include "sound/synthesizer.h"
#include "tests/support/song/test_songs.h"

namespace {

class EditorPlaybackTest : public testing::Test {
  protected:
    void Start(Song s, std::int32_t position, bool loop) {
        song = std::move(s);
        RebuildVoices(bank, song, VoiceOptions{});
        playback.Play(position, loop);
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
    Start(b.Build(), -1, true);
    const std::vector<std::uint64_t> at = StepFrames(StepSample(20, 45) + 1);
    ASSERT_EQ(at.size(), 20u);
    for (std::uint64_t k = 1; k <= 20; ++k) EXPECT_EQ(at[k - 1], StepSample(k, 45)) << "step " << k;
    EXPECT_EQ(playback.Position(), 19 % 16);
}

// The step sounding is timed as heard: its frame's place in the buffer, one buffer on
// (the device plays the buffer before it first), for placing recorded notes.
TEST_F(EditorPlaybackTest, TheCurrentStepIsTimedWhenItIsHeard) {
    SongBuilder b;
    b.Size(16).Loop(0, 16).Wait(100);
    Start(b.Build(), -1, true);
    const std::size_t step1 = StepSample(1, 100);  // 2205
    const std::size_t buffer = 512;
    std::vector<std::int16_t> out(2 * buffer);
    std::size_t rendered = 0;
    while (rendered + buffer <= step1) {
        playback.RenderAudio(out.data(), buffer);
        rendered += buffer;
    }
    const auto before = std::chrono::steady_clock::now().time_since_epoch();
    playback.RenderAudio(out.data(), buffer);
    const auto after = std::chrono::steady_clock::now().time_since_epoch();
    const EditorPlayback::SoundingStep clock = playback.CurrentStep();
    EXPECT_EQ(clock.position, 0);
    EXPECT_EQ(clock.lengthNs, 100'000'000);
    const std::int64_t heard =
        static_cast<std::int64_t>(buffer + step1 - rendered) * 1'000'000'000 / 22050;
    EXPECT_GE(clock.startedNs, std::chrono::nanoseconds(before).count() + heard);
    EXPECT_LE(clock.startedNs, std::chrono::nanoseconds(after).count() + heard);
}

TEST_F(EditorPlaybackTest, LoopOffStopsPastTheEndAndStopKeepsTheLastStep) {
    Start(SongBuilder().Size(16).Loop(0, 3).Wait(20).Build(), 0, false);
    std::vector<std::int16_t> out(2 * 22050);
    playback.RenderAudio(out.data(), out.size() / 2);
    EXPECT_FALSE(playback.Playing());
    EXPECT_EQ(playback.Position(), 3);  // steps 1 and 2 played, then the end
    Start(SongBuilder().Size(16).Loop(0, 16).Wait(20).Build(), 5, true);
    playback.RenderAudio(out.data(), StepSample(2, 20) + 1);
    EXPECT_EQ(playback.Stop(), 7);
    playback.RenderAudio(out.data(), out.size() / 2);
    EXPECT_EQ(playback.Position(), 7);  // nothing steps after the stop
}

// An edit made between two callbacks is heard at the next step.
TEST_F(EditorPlaybackTest, EditsAreHeardFromTheNextStep) {
    Start(SongBuilder().Size(16).Loop(0, 16).Wait(20).Length(0, 50).Build(), -1, true);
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
    Start(SongBuilder().Size(16).Loop(0, 16).Wait(0).Build(), -1, true);
    std::vector<std::int16_t> out(2 * 1000);
    playback.RenderAudio(out.data(), 1000);
    EXPECT_EQ(playback.Position(), -1);
    playback.FrameTick();
    playback.FrameTick();
    EXPECT_EQ(playback.Position(), 1);
}

// A voice marked as started for the user sounds from the first frame of the next
// callback: the mark names that frame of the stream and times the wait for it.
TEST_F(EditorPlaybackTest, MarkedVoiceStartNamesItsFirstStreamFrame) {
    Start(SongBuilder().Size(16).Loop(0, 16).Wait(20).Length(0, 50).Build(), -1, false);
    playback.Stop();
    std::vector<std::int16_t> out(2 * 300);
    playback.RenderAudio(out.data(), 300);
    playback.RenderAudio(out.data(), 7);
    EXPECT_EQ(playback.VoiceStarts().sounded, 0u);  // nothing marked, nothing timed
    {
        SoundSlotBank::Locked hold(bank);
        hold.PlaySlot(VoiceSlot(0, 5), kPlayOnce);
        playback.MarkVoiceStart();
    }
    playback.RenderAudio(out.data(), 256);
    const EditorPlayback::VoiceStartTiming first = playback.VoiceStarts();
    EXPECT_EQ(first.sounded, 1u);
    EXPECT_EQ(first.firstStreamFrame, 307u);
    EXPECT_GE(first.lastNs, 0);
    EXPECT_EQ(first.longestNs, first.lastNs);

    // The buffer begins with the voice's own first frames.
    SoundSlotBank alone;
    alone.InitSound(true);
    RebuildVoices(alone, song, VoiceOptions{});
    alone.PlaySlot(VoiceSlot(0, 5), kPlayOnce);
    std::vector<std::int16_t> expected(2 * 256);
    alone.Mix(expected.data(), 256);
    EXPECT_EQ(std::vector<std::int16_t>(out.begin(), out.begin() + 2 * 256), expected);

    playback.RenderAudio(out.data(), 256);
    EXPECT_EQ(playback.VoiceStarts().sounded, 1u);  // timed once
}

}  // namespace
