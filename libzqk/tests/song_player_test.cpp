// The library's player is the offline render's engine: the same frames for whole
// passes, step limits past the loop's wrap and songs whose notes ring on.
#include "libzqk/src/song_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "drum_samples.h"
#include "song/song_file.h"
#include "sound/engine_rate.h"
#include "sound/offline_render.h"

namespace {

std::vector<std::int16_t> RenderWithPlayer(zqk::SongPlayer& player, std::size_t piece) {
    std::vector<std::int16_t> out;
    std::vector<std::int16_t> buffer(2 * piece);
    while (std::size_t n = player.RenderS16(buffer.data(), piece)) {
        out.insert(out.end(), buffer.begin(), buffer.begin() + 2 * n);
        if (n < piece) break;
    }
    return out;
}

struct DemoCase {
    const char* file;
    std::uint32_t steps;  // 0: one pass with looping off
};

class SongPlayerTest : public testing::TestWithParam<DemoCase> {};

TEST_P(SongPlayerTest, RendersTheOfflineRendersFrames) {
    Song song;
    ASSERT_EQ(LoadSong(song, std::string(ZQK_EXAMPLES_DIR "/") + GetParam().file), 1);
    const std::uint32_t onePass =
        std::min<std::int32_t>(static_cast<std::int32_t>(song.header.loopEnd),
                               static_cast<std::int32_t>(song.header.musicSize));
    const std::uint32_t steps = GetParam().steps == 0 ? onePass : GetParam().steps;
    zqk::SongPlayer player(song, kOutputRate);
    if (GetParam().steps == 0) {
        player.SetLoop(false);
    } else {
        player.SetStepLimit(steps);
    }
    const std::vector<std::int16_t> expected = RenderSongFrames(song, drum_samples::Find, steps);
    const std::vector<std::int16_t> got = RenderWithPlayer(player, 1000 + steps % 300);
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
}

INSTANTIATE_TEST_SUITE_P(Demos, SongPlayerTest,
                         testing::Values(DemoCase{"sunrise.zqk", 0}, DemoCase{"night-drive.zqk", 0},
                                         DemoCase{"chiptune-march.zqk", 0},
                                         DemoCase{"sunrise.zqk", 7},
                                         DemoCase{"night-drive.zqk", 300}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             for (char& c : name) c = c == '-' ? '_' : c;
                             return name + "_" +
                                    (info.param.steps == 0
                                         ? std::string("one_pass")
                                         : std::to_string(info.param.steps) + "_steps");
                         });

// A new song's instruments and drums, three keys a track at every step, at full volume:
// its mix goes past 16-bit full scale.
Song LoudSong() {
    Song song;
    InitNewSong(song);
    song.header.musicSize = 32;
    song.header.loopEnd = 32;
    ResizeTracks(song);
    for (std::uint32_t s = 0; s < 32; ++s) {
        for (int t = 0; t < kTrackCount; ++t) song.tracks[t][s] = 0x91u << (s % 4);
    }
    for (TrackInstrument& in : song.header.instruments) in.volume = 300;
    song.header.drumVolume = 300;
    return song;
}

// The whole of one pass (the player's loop off), in floats.
std::vector<float> RenderFloats(zqk::SongPlayer& player) {
    std::vector<float> out;
    std::vector<float> buffer(2 * 1000);
    while (std::size_t n = player.RenderF32(buffer.data(), 1000)) {
        out.insert(out.end(), buffer.begin(), buffer.begin() + 2 * std::ptrdiff_t(n));
        if (n < 1000) break;
    }
    return out;
}

std::int16_t Saturated(double v) {
    return static_cast<std::int16_t>(std::clamp(std::lrint(v), -32768L, 32767L));
}

// The float output is the mix before saturation: where it fits 16 bits it is the 16-bit
// output exactly, and where the 16-bit output saturates, it goes on past 1.0.
TEST(SongPlayerLevels, FloatOutputIsNotClipped) {
    const Song song = LoudSong();
    zqk::SongPlayer ints(song, kOutputRate), floats(song, kOutputRate);
    ints.SetLoop(false);
    floats.SetLoop(false);
    const std::vector<std::int16_t> s16 = RenderWithPlayer(ints, 1000);
    const std::vector<float> f32 = RenderFloats(floats);
    ASSERT_EQ(f32.size(), s16.size());
    std::size_t beyond = 0;
    for (std::size_t i = 0; i < s16.size(); ++i) {
        beyond += std::fabs(f32[i]) > 1.0f ? 1 : 0;
        ASSERT_EQ(s16[i], Saturated(f32[i] * 32768.0)) << "sample " << i;
    }
    EXPECT_GT(beyond, 100u) << "the song should clip";
    // Converted, too: the converter gets the unclipped mix and nothing clamps its output.
    zqk::SongPlayer converted(song, 44100);
    converted.SetLoop(false);
    const std::vector<float> f44 = RenderFloats(converted);
    EXPECT_GT(*std::max_element(f44.begin(), f44.end()), 1.05f);
}

// A volume below 1 comes before saturation: at 0.5 the 16-bit peaks are the unclipped
// mix halved, not 16384 where the full-volume output was clipped.
TEST(SongPlayerLevels, VolumeComesBeforeSaturation) {
    const Song song = LoudSong();
    zqk::SongPlayer full(song, kOutputRate), half(song, kOutputRate);
    full.SetLoop(false);
    half.SetLoop(false);
    const std::vector<float> f32 = RenderFloats(full);
    half.SetVolume(0.5f);
    const std::vector<std::int16_t> s16 = RenderWithPlayer(half, 1000);
    ASSERT_EQ(s16.size(), f32.size());
    std::size_t atHalfScale = 0, clippedAtFull = 0;
    for (std::size_t i = 0; i < s16.size(); ++i) {
        ASSERT_EQ(s16[i], Saturated(f32[i] * 32768.0f * 0.5f)) << "sample " << i;
        atHalfScale += s16[i] == 16384 ? 1 : 0;
        clippedAtFull += f32[i] * 32768.0f > 32767.0f ? 1 : 0;
    }
    EXPECT_GT(*std::max_element(s16.begin(), s16.end()), 16384 + 2000);
    EXPECT_LT(10 * atHalfScale, clippedAtFull)
        << "flat peaks at half scale: the volume came after saturation";
    // At full volume the 16-bit output stays the engine's own.
    zqk::SongPlayer again(song, kOutputRate);
    again.SetLoop(false);
    EXPECT_EQ(RenderWithPlayer(again, 1000), RenderSongFrames(song, drum_samples::Find, 32));
}

}  // namespace
