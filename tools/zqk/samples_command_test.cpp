// zqk samples: every filled slot written as a standard WAV file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "drum_samples.h"
#include "tests/support/zqk/zqk_fixture.h"

namespace fs = std::filesystem;

namespace {

using namespace zqk_tool_test;

// Runs the samples command and checks the files it leaves: their names and count, a report line,
// every WAV header field and the first sample bytes of a voice, and that drum files carry the
// bytes of their image. The other cases show that a silent track leaves no files for its slots and
// that a plain file where the folder should be fails with status 1.
TEST_F(ZqkTest, SamplesWritesEveryFilledSlotAsAStandardWav) {
    RunResult r = Run({"samples", NewSong(), PathOf("sounds")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(PathOf("sounds")))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    // 72 voices, the player's kit: 12 drums in pairs plus HAT2 in 486..495; 478 and 479 stay empty.
    ASSERT_EQ(names.size(), 72u + 12 + 10);
    EXPECT_EQ(names.front(), "slot-400.wav");
    EXPECT_EQ(names.back(), "slot-495.wav");
    EXPECT_FALSE(fs::exists(PathOf("sounds/slot-478.wav")));
    EXPECT_FALSE(fs::exists(PathOf("sounds/slot-479.wav")));
    EXPECT_NE(r.out.find(PathOf("sounds/slot-400.wav") + ": 11000 bytes, 22050 Hz, 8-bit mono\n"),
              std::string::npos)
        << r.out;

    Bytes voice = ReadFile(PathOf("sounds/slot-400.wav"));
    ASSERT_EQ(voice.size(), 44u + 11000);
    EXPECT_EQ(std::string(voice.begin(), voice.begin() + 4), "RIFF");
    // The RIFF size counts everything after its first 8 bytes: 36 more header bytes plus the 11000
    // data bytes.
    EXPECT_EQ(U32At(voice, 4), 36u + 11000);
    EXPECT_EQ(std::string(voice.begin() + 8, voice.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32At(voice, 16), 16u);
    EXPECT_EQ(U16At(voice, 20), 1);  // PCM
    EXPECT_EQ(U16At(voice, 22), 1);  // mono
    EXPECT_EQ(U32At(voice, 24), 22050u);
    EXPECT_EQ(U32At(voice, 28), 22050u);
    EXPECT_EQ(U16At(voice, 32), 1);
    EXPECT_EQ(U16At(voice, 34), 8);
    EXPECT_EQ(std::string(voice.begin() + 36, voice.begin() + 40), "data");
    EXPECT_EQ(U32At(voice, 40), 11000u);
    const Bytes firstKeyStart = {128, 128, 129, 129, 130, 131, 131, 132,
                                 133, 133, 134, 134, 135, 135, 135, 136};
    EXPECT_EQ(Bytes(voice.begin() + 44, voice.begin() + 60), firstKeyStart);

    // A drum file holds exactly the image's samples; an odd count gets a pad byte.
    auto image = drum_samples::Find("BASS2");
    ASSERT_GT(image.size(), 58u);
    // The image's sample count is read little-endian from bytes 54..57, and its samples follow at
    // byte 58.
    const std::uint32_t count =
        image[54] | (image[55] << 8) | (image[56] << 16) | (image[57] << 24);
    for (const char* slot : {"sounds/slot-474.wav", "sounds/slot-475.wav"}) {
        Bytes drum = ReadFile(PathOf(slot));
        ASSERT_EQ(U32At(drum, 40), count);
        // With an odd count such as 1001 the file is 44 + 1001 + 1 = 1046 bytes, yet the data
        // field still says 1001.
        ASSERT_EQ(drum.size(), 44u + count + (count & 1));
        EXPECT_TRUE(std::equal(drum.begin() + 44, drum.begin() + 44 + count, image.begin() + 58));
    }
}

TEST_F(ZqkTest, SamplesSkipsATrackThatRendersNothing) {
    SongBuilder b;
    b.song.header.instruments[1].length = 0;  // refused buffers: the track is silent
    ASSERT_TRUE(b.Save(PathOf("in.zqk")));
    ASSERT_EQ(Run({"samples", PathOf("in.zqk"), PathOf("sounds")}).status, 0);
    EXPECT_TRUE(fs::exists(PathOf("sounds/slot-423.wav")));
    // Slots 424..447 are the 24 keys of track 1, the track whose instrument length is 0; slots 423
    // and 448 are its neighbours and are still written.
    EXPECT_FALSE(fs::exists(PathOf("sounds/slot-424.wav")));
    EXPECT_FALSE(fs::exists(PathOf("sounds/slot-447.wav")));
    EXPECT_TRUE(fs::exists(PathOf("sounds/slot-448.wav")));
}

TEST_F(ZqkTest, SamplesIntoAFileFails) {
    WriteFile(PathOf("file"), Bytes{1});
    RunResult r = Run({"samples", NewSong(), PathOf("file")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(PathOf("file") + ": cannot create the folder"), std::string::npos)
        << r.err;
}

}  // namespace
