// Differences of songs as their files hold them: recorded once, they undo and redo the
// change exactly, whatever the arrays held beyond musicSize.
#include "editor/history/song_difference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "song/song_file.h"

namespace {

// The bytes SaveSong would write.
std::string SavedBytes(const Song& song) {
    // Builds the header followed by every track at exactly musicSize words, taken from
    // CopySavedForm, so words past musicSize never enter a comparison and words the array lacks
    // count as zero.
    Song saved;
    CopySavedForm(song, saved);
    std::string bytes(reinterpret_cast<const char*>(&saved.header), sizeof saved.header);
    for (const auto& track : saved.tracks) {
        bytes.append(reinterpret_cast<const char*>(track.data()), track.size() * sizeof(StepWord));
    }
    return bytes;
}

// Writes word 0x03000005 + i at every third step i below 256, on track i % 4, so steps 0, 3 and 6
// land on tracks 0, 3 and 2, and no two written steps hold the same word.
Song SampleSong() {
    Song song;
    InitNewSong(song);
    for (std::size_t i = 0; i < 256; i += 3)
        song.tracks[i % 4][i] = 0x03000005u + static_cast<StepWord>(i);
    return song;
}

// One change made to the sample song, with the trackMask and soundChanged that the undo summary
// must report for it.
struct Case {
    const char* name;
    std::function<void(Song&)> change;
    std::uint32_t trackMask;  // tracks with changed steps
    bool sound;
};

// Cases cover step words, header fields with and without a sound change, and musicSize changes
// with the arrays resized or left at their old length; each musicSize change expects all four
// track bits, because every track's saved length changes.
const Case kCases[] = {
    {"one key", [](Song& s) { s.tracks[1][17] ^= 1u << 9; }, 0b0010, false},
    {"one pan", [](Song& s) { s.tracks[3][40] = WithPan(s.tracks[3][40], 6); }, 0b1000, false},
    {"a pasted range",
     [](Song& s) {
         for (int i = 0; i < 200; ++i) s.tracks[0][i + 30] = 0x01000001u + i;
     },
     0b0001, false},
    {"loop markers",
     [](Song& s) {
         s.header.loopStart = 16;
         s.header.loopEnd = 100;
     },
     0, false},
    {"icon only", [](Song& s) { s.header.instruments[2].icon = 42; }, 0, false},
    {"a waveform stroke",
     [](Song& s) {
         for (int i = 10; i < 90; ++i) s.header.instruments[1].waveform[i] = -40;
     },
     0, true},
    {"drum volume", [](Song& s) { s.header.drumVolume = 17; }, 0, true},
    {"shrunk and cut",
     [](Song& s) {
         s.header.musicSize = 100;
         ResizeTracks(s);
     },
     0b1111, false},
    {"shrunk, arrays not yet cut", [](Song& s) { s.header.musicSize = 64; }, 0b1111, false},
    {"grown",
     [](Song& s) {
         s.header.musicSize = 300;
         ResizeTracks(s);
         s.tracks[2][290] = 7;
     },
     0b1111, false},
    {"grown, arrays not yet grown", [](Song& s) { s.header.musicSize = 320; }, 0b1111, false},
};

class SongDifferenceTest : public ::testing::TestWithParam<Case> {};

// The baseline starts as the saved form before the change, and recording must carry it to the
// saved form after; undo must then give back the earlier bytes and redo the later ones.
TEST_P(SongDifferenceTest, UndoGivesTheBytesBeforeAndRedoTheBytesAfter) {
    const Case& c = GetParam();
    Song song = SampleSong();
    Song baseline;
    CopySavedForm(song, baseline);
    const std::string before = SavedBytes(song);
    c.change(song);
    const std::string after = SavedBytes(song);
    ASSERT_NE(before, after);
    // Binds only the "a pasted range" case, whose mask is exactly 0b0001: track 0 must show a
    // difference before anything is recorded.
    EXPECT_TRUE(DiffersInHeaderOrTrack(song, baseline, 0) || c.trackMask != 0b0001);

    const DifferenceBytes difference = RecordDifference(song, baseline);
    ASSERT_FALSE(difference.empty());
    EXPECT_EQ(SavedBytes(baseline), after) << "the baseline follows the song";
    // Recording brought the baseline up to the song, so nothing may differ any more.
    EXPECT_FALSE(DiffersInHeaderOrTrack(song, baseline, 0));

    const DifferenceSummary undo =
        ApplyDifference(song, difference.data(), difference.size(), DifferenceDirection::Undo);
    EXPECT_EQ(SavedBytes(song), before);
    EXPECT_EQ(undo.trackMask, c.trackMask);
    EXPECT_EQ(undo.soundChanged, c.sound);
    ApplyDifference(song, difference.data(), difference.size(), DifferenceDirection::Redo);
    EXPECT_EQ(SavedBytes(song), after);
    // Twice round, as a user going back and forth.
    ApplyDifference(song, difference.data(), difference.size(), DifferenceDirection::Undo);
    ApplyDifference(song, difference.data(), difference.size(), DifferenceDirection::Redo);
    EXPECT_EQ(SavedBytes(song), after);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_':
// "shrunk, arrays not yet cut" gives "shrunk__arrays_not_yet_cut".
INSTANTIATE_TEST_SUITE_P(Changes, SongDifferenceTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(*p) ? *p : '_';
                             return name;
                         });

TEST(SongDifference, AnUnchangedSongRecordsNothing) {
    Song song = SampleSong();
    Song baseline;
    CopySavedForm(song, baseline);
    // Words beyond musicSize are not part of the song as saved.
    song.tracks[0].push_back(0xFFFFFFFFu);
    EXPECT_FALSE(DiffersInHeaderOrTrack(song, baseline, 0));
    EXPECT_TRUE(RecordDifference(song, baseline).empty());
}

// Flips one bit at step 3000 of a 4096-word track; the record must stay within 32 bytes, and the
// summary must name track 2, first step 3000, and a key change.
TEST(SongDifference, ANoteToggleIsAFewDozenBytes) {
    Song song = SampleSong();
    song.header.musicSize = 4096;
    ResizeTracks(song);
    Song baseline;
    CopySavedForm(song, baseline);
    song.tracks[2][3000] ^= 1u << 5;
    const DifferenceBytes difference = RecordDifference(song, baseline);
    EXPECT_LE(difference.size(), 32u);
    const DifferenceSummary s = SummarizeDifference(difference.data(), difference.size());
    EXPECT_EQ(s.trackMask, 0b0100u);
    EXPECT_EQ(s.firstStep[2], 3000u);
    EXPECT_TRUE(s.keysChanged);
}

}  // namespace
