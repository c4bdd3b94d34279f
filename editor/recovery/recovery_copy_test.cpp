// The recovery copy's file format and names: no files, no threads, so these run on
// every target, WebAssembly included.
#include "editor/recovery/recovery_copy.h"

#include <gtest/gtest.h>

#include "song/song_file.h"
#include "song/song_image.h"

namespace {

// Marks one step, so samples with different marks encode to different song bytes.
Song SampleSong(StepWord mark) {
    Song song;
    InitNewSong(song);
    song.tracks[2][9] = mark;
    return song;
}

TEST(RecoveryCopy, FolderFollowsXdgStateHomeThenHome) {
    EXPECT_EQ(RecoveryFolder("/x/state", "/home/u"), "/x/state/zqk/recovery");
    EXPECT_EQ(RecoveryFolder("relative", "/home/u"), "/home/u/.local/state/zqk/recovery");
    EXPECT_EQ(RecoveryFolder(nullptr, "/home/u"), "/home/u/.local/state/zqk/recovery");
    // An empty XDG value is not absolute and a null HOME gives no fallback, so the result is
    // empty.
    EXPECT_EQ(RecoveryFolder("", nullptr), "");
}

TEST(RecoveryCopy, OneFilePerSongPath) {
    // Different keys are expected to hash to different names, and the same key always to the same
    // one.
    EXPECT_NE(RecoveryCopyPath("/r", "/a/song.zqk"), RecoveryCopyPath("/r", "/a/other.zqk"));
    EXPECT_EQ(RecoveryCopyPath("/r", "/a/song.zqk"), RecoveryCopyPath("/r", "/a/song.zqk"));
}

TEST(RecoveryCopy, RoundTripAndDamagedCopiesAreRefused) {
    RecoveryCopy copy{"/home/u/song.zqk", 1234567, SongFileBytes(SampleSong(5))};
    const auto bytes = EncodeRecoveryCopy(copy);
    const auto back = DecodeRecoveryCopy(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->songKey, copy.songKey);
    EXPECT_EQ(back->writtenAtMs, copy.writtenAtMs);
    EXPECT_EQ(back->song, copy.song);

    auto cut = bytes;
    // Dropping one byte makes the trailer's sizes sum to one more than the length, so the size
    // check refuses it; the encoded song is assumed longer than 2000 bytes.
    cut.erase(cut.begin() + 2000);
    EXPECT_FALSE(DecodeRecoveryCopy(cut)) << "a byte missing";
    auto notSong = bytes;
    // Overwrites the first byte, where the song magic starts, while the trailer stays intact.
    notSong[0] = 'X';
    EXPECT_FALSE(DecodeRecoveryCopy(notSong)) << "no song magic";
    auto wrongSize = bytes;
    // Flips the low bit of byte 20, which the message places in the header's musicSize, so
    // SongByteCount no longer matches the stored song length.
    wrongSize[20] ^= 1;
    EXPECT_FALSE(DecodeRecoveryCopy(wrongSize)) << "musicSize disagrees with the tracks";
    // An empty input is shorter than the trailer.
    EXPECT_FALSE(DecodeRecoveryCopy({}));
}

}  // namespace
