// Reading songs from files and the new-song defaults: the song tests that need no
// more of the platform than opening files, so they run in every build, WebAssembly too.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "song/song_file.h"
#include "tests/support/test_bytes.h"

namespace {

using test_bytes::Bytes;
using test_bytes::PutU32;
using test_bytes::RandomSongBytes;
using test_bytes::U32At;
using test_bytes::WriteFile;

// A fresh folder per test under TMPDIR (or /tmp); the files named through PathOf go
// with it.
class SongLoadTest : public ::testing::Test {
  protected:
    // Each test gets its own folder under TMPDIR when set and non-empty, else /tmp, named after
    // the test plus a random number so runs do not collide; a failed mkdir stops the test.
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised cases
        folder_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/song_load_test_" + name + "_" +
                  std::to_string(std::random_device{}());
        ASSERT_EQ(mkdir(folder_.c_str(), 0700), 0) << folder_;
    }
    // Removes the files named through PathOf, then the folder; a file written under any other name
    // would keep the folder from being removed.
    void TearDown() override {
        for (const std::string& file : files_) std::remove(file.c_str());
        std::remove(folder_.c_str());
    }
    // Records the path before handing it out so TearDown deletes it; the set keeps a name asked
    // for twice, once to write and once to load, down to one entry.
    std::string PathOf(const std::string& name) {
        files_.insert(folder_ + "/" + name);
        return folder_ + "/" + name;
    }

    std::string folder_;
    std::set<std::string> files_;
};

// InitNewSong must drop what the tracks held before, as track 2's three steps here, and leave 256
// zero steps in each track.
TEST_F(SongLoadTest, NewSongHasFourEmptyTracksOfTheDefaultSize) {
    Song song;
    song.tracks[2] = {1, 2, 3};
    InitNewSong(song);
    for (const auto& track : song.tracks) {
        ASSERT_EQ(track.size(), 256u);
        for (StepWord w : track) EXPECT_EQ(w, 0u);
    }
    EXPECT_TRUE(song.Editable());
}

TEST_F(SongLoadTest, TracksAreReadInOrderAfterTheHeader) {
    Bytes b = RandomSongBytes(16, 3);
    for (int t = 0; t < 4; ++t) {
        // Each track is 16 words of 4 bytes, 64 bytes in all; step s of track t gets t in its top
        // byte and s below, so track 2 step 15 is 0x0200000F at kHeaderBytes + 188.
        for (int s = 0; s < 16; ++s) PutU32(b, kHeaderBytes + 64 * t + 4 * s, 0x01000000u * t + s);
    }
    WriteFile(PathOf("in.zqk"), b);
    Song song;
    ASSERT_EQ(LoadSong(song, PathOf("in.zqk")), 1);
    EXPECT_EQ(song.tracks[0][5], 5u);
    EXPECT_EQ(song.tracks[2][15], 0x0200000Fu);
    EXPECT_EQ(song.tracks[3][0], 0x03000000u);
}

TEST_F(SongLoadTest, ShortTrackAreaReadsAsEmptySteps) {
    Bytes b = RandomSongBytes(16, 9);
    // Keep track 0 and the first two and a half words of track 1.
    b.resize(kHeaderBytes + 64 + 10);
    WriteFile(PathOf("short.zqk"), b);
    Song song;
    ASSERT_EQ(LoadSong(song, PathOf("short.zqk")), 1);
    for (const auto& track : song.tracks) ASSERT_EQ(track.size(), 16u);
    EXPECT_EQ(song.tracks[0][15], U32At(b, kHeaderBytes + 60));
    // Step 1 of track 1 sits past track 0's 64 bytes plus 4 more.
    EXPECT_EQ(song.tracks[1][1], U32At(b, kHeaderBytes + 68));
    // The half word keeps its two read bytes, the rest is zero.
    EXPECT_EQ(song.tracks[1][2],
              static_cast<StepWord>(b[kHeaderBytes + 72] | (b[kHeaderBytes + 73] << 8)));
    // Steps past the cut read as zero, and so do the tracks that got no bytes at all.
    EXPECT_EQ(song.tracks[1][3], 0u);
    for (StepWord w : song.tracks[3]) EXPECT_EQ(w, 0u);
}

// A file that ends inside the header fills only the fields it reaches and leaves the rest of the
// header as the song had it; the tracks still come out as musicSize zero steps.
TEST_F(SongLoadTest, ShortHeaderKeepsTheRestOfThePreviousHeader) {
    Song song;
    InitNewSong(song);
    song.header.drumVolume = 123;
    song.header.instruments[2].volume = 77;
    // "ZQK", flags, headerSize, musicWait 60, loopStart 1, loopEnd 8, musicSize 16, then the file
    // ends.
    Bytes b(24, 0);
    b[0] = 'Z';
    b[1] = 'Q';
    b[2] = 'K';
    b[3] = 0x00;
    PutU32(b, 4, 1048);
    PutU32(b, 8, 60);
    PutU32(b, 12, 1);
    PutU32(b, 16, 8);
    // musicSize lands at offset 20, the last word these 24 bytes hold; the later tests poke the
    // same offset to change the size.
    PutU32(b, 20, 16);
    WriteFile(PathOf("header.zqk"), b);
    ASSERT_EQ(LoadSong(song, PathOf("header.zqk")), 1);
    EXPECT_EQ(song.header.musicWait, 60u);
    EXPECT_EQ(song.header.musicSize, 16u);
    EXPECT_FALSE(song.Editable());
    EXPECT_EQ(song.header.drumVolume, 123);
    EXPECT_EQ(song.header.instruments[2].volume, 77);
    for (const auto& track : song.tracks) EXPECT_EQ(track, std::vector<StepWord>(16, 0));
}

// An empty file still counts as loaded: musicSize keeps the new-song 256 while the tracks are
// cleared, as step 3 of track 0 shows.
TEST_F(SongLoadTest, EmptyFileLoadsWithThePreviousHeaderAndEmptyTracks) {
    Song song;
    InitNewSong(song);
    song.tracks[0][3] = 42;
    WriteFile(PathOf("empty.zqk"), {});
    ASSERT_EQ(LoadSong(song, PathOf("empty.zqk")), 1);
    EXPECT_EQ(song.header.musicSize, 256u);
    EXPECT_EQ(song.tracks[0][3], 0u);
}

// A refused size must leave header and tracks as they were and name the refused number in the
// error text.
TEST_F(SongLoadTest, HugeMusicSizeIsRefusedAndChangesNothing) {
    Song song;
    InitNewSong(song);
    song.tracks[1][7] = 0x04000005u;
    Bytes b = RandomSongBytes(16, 5);
    PutU32(b, 20, kMaxLoadableMusicSize + 1);
    WriteFile(PathOf("huge.zqk"), b);
    std::string error;
    EXPECT_EQ(LoadSong(song, PathOf("huge.zqk"), &error), 0);
    EXPECT_NE(error.find("1048577"), std::string::npos) << error;
    EXPECT_EQ(song.header.musicSize, 256u);
    EXPECT_EQ(song.header.musicWait, 150u);
    EXPECT_EQ(song.tracks[1][7], 0x04000005u);

    PutU32(b, 20, 0xFFFFFFFFu);
    WriteFile(PathOf("huge.zqk"), b);
    EXPECT_EQ(LoadSong(song, PathOf("huge.zqk")), 0);  // no error text asked for
    EXPECT_EQ(song.header.musicSize, 256u);
}

// The file holds only 64 words after the header, all inside track 0 once each track is
// kMaxLoadableMusicSize steps long, so track 3 ends in zero.
TEST_F(SongLoadTest, LargestLoadableMusicSizeIsAccepted) {
    Bytes b = RandomSongBytes(16, 6);
    PutU32(b, 20, kMaxLoadableMusicSize);
    WriteFile(PathOf("big.zqk"), b);
    Song song;
    ASSERT_EQ(LoadSong(song, PathOf("big.zqk")), 1);
    EXPECT_EQ(song.tracks[3].size(), kMaxLoadableMusicSize);
    EXPECT_EQ(song.tracks[0][0], U32At(b, kHeaderBytes));
    EXPECT_EQ(song.tracks[3].back(), 0u);
}

// Neither a missing path nor a folder may touch the song: musicWait keeps 99 and the tracks keep
// 256 steps.
TEST_F(SongLoadTest, LoadOfAMissingFileOrFolderChangesNothing) {
    Song song;
    InitNewSong(song);
    song.header.musicWait = 99;
    std::string error;
    EXPECT_EQ(LoadSong(song, PathOf("missing.zqk"), &error), 0);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(LoadSong(song, folder_, &error), 0);
    EXPECT_EQ(song.header.musicWait, 99u);
    EXPECT_EQ(song.tracks[0].size(), 256u);
}

// One CheckSongFile case: its name becomes the test's suffix, and content says what to write, if
// anything, before checking.
struct CheckCase {
    const char* name;
    std::optional<Bytes> content;  // nullopt: no such file
    SongCheck result;
};

class CheckSongLoadTest : public SongLoadTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckSongLoadTest, Verdict) {
    const CheckCase c = GetParam();
    std::string path = PathOf("check.zqk");
    if (c.content) WriteFile(path, *c.content);
    EXPECT_EQ(CheckSongFile(path), c.result);
}

// Only the first three bytes decide: exactly 'Z','Q','K' in upper case is a song whatever follows,
// and fewer than three bytes, none included, is not.
INSTANTIATE_TEST_SUITE_P(
    Files, CheckSongLoadTest,
    ::testing::Values(CheckCase{"Missing", std::nullopt, SongCheck::Unreadable},
                      CheckCase{"ExactlyMagic", Bytes{'Z', 'Q', 'K'}, SongCheck::Song},
                      CheckCase{"MagicAndLockedFlags", Bytes{'Z', 'Q', 'K', 0x00, 1},
                                SongCheck::Song},
                      CheckCase{"MagicAnyFlags", Bytes{'Z', 'Q', 'K', 0x7F}, SongCheck::Song},
                      CheckCase{"TwoBytes", Bytes{'Z', 'Q'}, SongCheck::NotASong},
                      CheckCase{"Empty", Bytes{}, SongCheck::NotASong},
                      CheckCase{"LowerCase", Bytes{'z', 'q', 'k', 0x80}, SongCheck::NotASong},
                      CheckCase{"WaveFile", Bytes{'R', 'I', 'F', 'F', 0, 0}, SongCheck::NotASong}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder must come out Unreadable, not NotASong, so it is not reported as an invalid song.
TEST_F(SongLoadTest, AFolderIsUnreadableNotAnInvalidSong) {
    EXPECT_EQ(CheckSongFile(folder_), SongCheck::Unreadable);
}

// Steps hold t * 1000 + s + 1, never zero, so a kept step cannot be mistaken for an added empty
// one.
TEST(ResizeTracksTest, GrowKeepsStepsAndAddsEmptyOnes) {
    Song song;
    InitNewSong(song);
    for (int t = 0; t < 4; ++t) {
        for (int s = 0; s < 256; ++s) song.tracks[t][s] = static_cast<StepWord>(t * 1000 + s + 1);
    }
    song.header.musicSize = 300;
    ResizeTracks(song);
    for (int t = 0; t < 4; ++t) {
        ASSERT_EQ(song.tracks[t].size(), 300u);
        for (int s = 0; s < 256; ++s)
            ASSERT_EQ(song.tracks[t][s], static_cast<StepWord>(t * 1000 + s + 1));
        for (int s = 256; s < 300; ++s) ASSERT_EQ(song.tracks[t][s], 0u);
    }
    song.header.musicSize = 200;
    ResizeTracks(song);
    for (int t = 0; t < 4; ++t) {
        ASSERT_EQ(song.tracks[t].size(), 200u);
        EXPECT_EQ(song.tracks[t][199], static_cast<StepWord>(t * 1000 + 200));
    }
    // Growing again after a shrink brings back empty steps, not the dropped ones.
    song.header.musicSize = 256;
    ResizeTracks(song);
    EXPECT_EQ(song.tracks[0][200], 0u);
}

// The 65 listed samples cover indices 0 to 64, the rise up to the peak; the other samples are
// checked through the symmetries in the next test.
TEST(DefaultsTest, WaveformFirstQuarterIsAsListed) {
    const int firstQuarter[65] = {
        0,  1,  2,  3,  4,  6,  7,  8,  9,  10, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24,
        25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 37, 38, 39, 40, 40, 41, 42, 42, 43,
        44, 44, 45, 45, 46, 46, 47, 47, 47, 48, 48, 48, 49, 49, 49, 49, 49, 49, 49, 49, 49};
    const auto& wave = DefaultWaveform();
    for (int i = 0; i <= 64; ++i) EXPECT_EQ(wave[i], firstQuarter[i]) << "sample " << i;
}

TEST(DefaultsTest, WaveformIsSymmetric) {
    const auto& wave = DefaultWaveform();
    // The second quarter mirrors the first about index 64 and the second half negates the first,
    // so the wave spans at least 256 samples with its extremes at 49 and -49.
    for (int i = 1; i <= 64; ++i) EXPECT_EQ(wave[128 - i], wave[i]) << i;
    for (int i = 0; i < 128; ++i) EXPECT_EQ(wave[128 + i], -wave[i]) << i;
    EXPECT_EQ(wave[64], 49);
    EXPECT_EQ(wave[192], -49);
    EXPECT_EQ(*std::max_element(wave.begin(), wave.end()), 49);
    EXPECT_EQ(*std::min_element(wave.begin(), wave.end()), -49);
}

TEST(DefaultsTest, EnvelopeRisesHoldsAndFalls) {
    const auto& e = DefaultEnvelope();
    // The first four entries rise through these edges, entries 63 down to 60 mirror them, and
    // entries 4 to 59 hold at 117.
    const int edges[4] = {24, 48, 72, 96};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e[i], edges[i]);
        EXPECT_EQ(e[63 - i], edges[i]);
    }
    for (int i = 4; i <= 59; ++i) EXPECT_EQ(e[i], 117) << i;
}

}  // namespace
