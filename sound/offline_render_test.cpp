#include "sound/offline_render.h"

#include <gtest/gtest.h>

#include <vector>

#include "drum_samples.h"
#include "sound/player_engine.h"
#include "tests/support/song/test_songs.h"

namespace {

std::size_t Frames(const std::vector<std::int16_t>& stereo) {
    return stereo.size() / 2;
}

bool Silent(const std::vector<std::int16_t>& stereo, std::size_t fromFrame, std::size_t toFrame) {
    for (std::size_t i = 2 * fromFrame; i < 2 * toFrame; ++i) {
        if (stereo[i] != 0) return false;
    }
    return true;
}

TEST(OfflineRender, AnEmptySongRendersItsStepsInSilence) {
    const Song song = SongBuilder().Wait(150).Build();
    const std::vector<std::int16_t> out = RenderSongFrames(song, drum_samples::Find, 4);
    EXPECT_EQ(Frames(out), StepSample(4, 150));
    EXPECT_TRUE(Silent(out, 0, Frames(out)));
}

TEST(OfflineRender, TheFirstStepPlaysAtFrameZero) {
    Song song = SongBuilder().Key(0, 0, 0).Length(0, 200).Build();
    song.header.instruments[0].waveform[0] = 99;  // the first sample of a note reads waveform[0]
    song.header.instruments[0].volume = 300;
    const std::vector<std::int16_t> out = RenderSongFrames(song, drum_samples::Find, 1);
    // 99 x 24 / 128 = 18 on the first envelope point
    EXPECT_EQ(out[0], 18 * 256);
    EXPECT_EQ(out[1], 18 * 256);
}

TEST(OfflineRender, RunsOnUntilTheLastVoiceRangOut) {
    // A note of 11000 samples at the last of three steps outlasts the steps' part.
    const Song song = SongBuilder().Wait(100).Key(1, 2, 5).Build();
    const std::vector<std::int16_t> out = RenderSongFrames(song, drum_samples::Find, 3);
    EXPECT_EQ(Frames(out), StepSample(2, 100) + 11000);
    EXPECT_TRUE(Silent(out, 0, StepSample(2, 100)));
    EXPECT_FALSE(Silent(out, StepSample(2, 100), Frames(out)));
}

TEST(OfflineRender, PlaysThePlayersDrumKitCentred) {
    // Key 14 is HAT2 only in the player; a pan code from the song pans the drums.
    const Song song = SongBuilder().Wait(20).Key(3, 0, 14).Build();
    const std::vector<std::int16_t> out = RenderSongFrames(song, drum_samples::Find, 1);
    EXPECT_EQ(Frames(out), 738u);
    EXPECT_FALSE(Silent(out, 0, 738));
    for (std::size_t i = 0; i < Frames(out); ++i) ASSERT_EQ(out[2 * i], out[2 * i + 1]);
}

TEST(OfflineRender, LoopsLikeThePlayerAndMatchesTheEngineDrivenLive) {
    Song song = SongBuilder().Size(16).Loop(0, 4).Wait(60).Key(0, 0, 0).Pan(0, 2, 7).Build();
    song.header.instruments[0].length = 3000;
    const std::vector<std::int16_t> once = RenderSongFrames(song, drum_samples::Find, 10);
    std::vector<std::int16_t> streamed;
    std::uint64_t lastDone = 0, stepFrames = 0;
    const std::uint64_t frames = RenderSong(
        song, drum_samples::Find, 10,
        [&](const std::int16_t* d, std::size_t n) {
            streamed.insert(streamed.end(), d, d + 2 * n);
        },
        [&](std::uint64_t done, std::uint64_t total) {
            EXPECT_GT(done, lastDone);
            lastDone = done;
            stepFrames = total;
        });
    EXPECT_EQ(streamed, once);
    EXPECT_EQ(frames, Frames(once));
    EXPECT_EQ(lastDone, frames);
    EXPECT_EQ(stepFrames, StepSample(10, 60));
    // Step 4 wraps to step 0 again: the same note starts at the frame of step 4, now
    // panned right by step 2's pan code: the right side as before, the left quieter.
    const std::size_t s4 = StepSample(4, 60);
    int quieter = 0;
    for (std::size_t i = 0; i < 3000; ++i) {
        ASSERT_EQ(once[2 * (s4 + i) + 1], once[2 * i + 1]) << i;
        ASSERT_LE(std::abs(once[2 * (s4 + i)]), std::abs(once[2 * i])) << i;
        quieter += std::abs(once[2 * (s4 + i)]) < std::abs(once[2 * i]);
    }
    EXPECT_GT(quieter, 2000);
}

TEST(OfflineRender, ZeroWaitOrZeroStepsRenderNothing) {
    EXPECT_TRUE(RenderSongFrames(SongBuilder().Wait(0).Key(0, 0, 0).Build(), drum_samples::Find, 5)
                    .empty());
    EXPECT_TRUE(
        RenderSongFrames(SongBuilder().Key(0, 0, 0).Build(), drum_samples::Find, 0).empty());
}

TEST(OfflineRender, StepFramesFollowsTheWait) {
    const Song song = SongBuilder().Wait(150).Build();
    EXPECT_EQ(StepFrames(song, 256), StepSample(256, 150));
    EXPECT_EQ(StepFrames(song, 256), 846720u);
}

// A song that pans every track on every step, with every key of a chord, at several
// volumes, pinned to the bytes the mixer gave before levels were shared between slots:
// sharing them must not change a sample.
TEST(OfflineRender, AutoPanningSongKeepsItsPinnedSamples) {
    SongBuilder builder = SongBuilder().Size(192).Loop(0, 192).Wait(60);
    for (std::uint32_t s = 0; s < 192; ++s) {
        for (int t = 0; t < kMelodicTrackCount; ++t) {
            const int root = static_cast<int>((s * 5 + 7 * std::uint32_t(t)) % 16);
            builder.Key(t, s, root).Key(t, s, root + 4).Key(t, s, root + 7);
            builder.Pan(t, s, static_cast<PanCode>(1 + (s + std::uint32_t(t)) % 7));
        }
        builder.Key(kPercussionTrack, s, static_cast<int>(s % 6))
            .Key(kPercussionTrack, s, 8 + static_cast<int>(s % 3));
    }
    Song song = builder.Build();
    const std::int32_t volumes[] = {300, 170, 40};
    for (int t = 0; t < kMelodicTrackCount; ++t) song.header.instruments[t].volume = volumes[t];
    const std::vector<std::int16_t> out = RenderSongFrames(song, drum_samples::Find, 192);
    std::uint64_t hash = 14695981039346656037u;  // FNV-1a over the samples' little-endian bytes
    for (const std::int16_t sample : out) {
        const auto bits = static_cast<std::uint16_t>(sample);
        for (const std::uint16_t byte : {std::uint16_t(bits & 0xFF), std::uint16_t(bits >> 8)})
            hash = (hash ^ byte) * 1099511628211u;
    }
    EXPECT_EQ(Frames(out), 266446u);
    EXPECT_EQ(hash, 8838350140390647884u);
}

}  // namespace
