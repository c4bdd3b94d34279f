// The in-memory song file is byte for byte what SaveSong writes.
#include "song/song_image.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "song/song_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_bytes.h"

namespace {

TEST(SongFileBytes, EqualTheSavedFileWhateverTheArraysHold) {
    const TempFolder folder("zqk-image");
    const auto path = folder.Dir() / "song.zqk";
    Song song;
    InitNewSong(song);
    song.tracks[1][3] = 0x07000042u;
    song.header.instruments[2].waveform[9] = -7;
    for (std::uint32_t size : {256u, 300u, 100u, 0u}) {
        song.header.musicSize = size;  // arrays left at 256: padded, or cut
        ASSERT_EQ(SaveSong(song, path.string()), 1);
        EXPECT_EQ(SongFileBytes(song), test_bytes::ReadFile(path)) << "musicSize " << size;
    }
}

}  // namespace
