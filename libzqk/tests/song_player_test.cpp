// The library's player is the offline render's engine: the same frames for whole
// passes, step limits past the loop's wrap and songs whose notes ring on.
#include "libzqk/src/song_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drum_samples.h"
#include "song/song_file.h"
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
    const std::uint32_t onePass = std::min<std::int32_t>(static_cast<std::int32_t>(song.header.loopEnd),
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
                                         DemoCase{"chiptune-march.zqk", 0}, DemoCase{"sunrise.zqk", 7},
                                         DemoCase{"night-drive.zqk", 300}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             for (char& c : name) c = c == '-' ? '_' : c;
                             return name + "_" + (info.param.steps == 0 ? std::string("one_pass")
                                                                        : std::to_string(info.param.steps) + "_steps");
                         });

}  // namespace
