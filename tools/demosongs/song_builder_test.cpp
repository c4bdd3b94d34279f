// Note names, patterns, pans and drawn shapes of the song-writing helpers.
#include "tools/demosongs/song_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "song/song_file.h"

namespace {

struct NoteCase {
    const char* name;
    int octave;
    int key;
};

class KeyOfNoteTest : public ::testing::TestWithParam<NoteCase> {};

TEST_P(KeyOfNoteTest, Key) {
    // The note name is streamed so a failure shows which case broke.
    EXPECT_EQ(KeyOfNote(GetParam().name, GetParam().octave), GetParam().key) << GetParam().name;
}

// The cases cover both ends of the two octaves, one note past each end, sharps and flats, and low
// octave fields. They also cover malformed names: a letter past G, a missing digit, two digits and
// an empty string.
INSTANTIATE_TEST_SUITE_P(Names, KeyOfNoteTest,
                         ::testing::Values(NoteCase{"C4", 3, 0}, NoteCase{"A4", 3, 9},
                                           NoteCase{"C5", 3, 12}, NoteCase{"B5", 3, 23},
                                           NoteCase{"C6", 3, -1}, NoteCase{"B3", 3, -1},
                                           NoteCase{"F#3", 2, 6}, NoteCase{"Bb5", 3, 22},
                                           NoteCase{"Cb4", 3, -1}, NoteCase{"C2", 1, 0},
                                           NoteCase{"C1", 0, 0}, NoteCase{"H4", 3, -1},
                                           NoteCase{"C", 3, -1}, NoteCase{"C#", 3, -1},
                                           NoteCase{"C44", 3, -1}, NoteCase{"", 3, -1}));

class PatternTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The song is cut to 16 steps, so three tokens starting at step 14 run past the end.
        InitNewSong(song);
        song.header.musicSize = 16;
        ResizeTracks(song);
    }
    Song song;
};

TEST_F(PatternTest, NotesChordsAndHolds) {
    ASSERT_EQ(PutNotes(song, 0, 2, "C4 . E4+G4 B5"), 4);
    // On track 0, C4 is key 0, giving bit 0. The "." step stays 0, and "E4+G4" sets keys 4 and 7
    // in one step.
    EXPECT_EQ(song.tracks[0][2], 1u);
    EXPECT_EQ(song.tracks[0][3], 0u);
    EXPECT_EQ(song.tracks[0][4], (1u << 4) | (1u << 7));
    EXPECT_EQ(song.tracks[0][5], 1u << 23);
    // Track 2 has octave 1 in a new song: C2 is its key 0.
    ASSERT_EQ(PutNotes(song, 2, 0, "C2"), 1);
    EXPECT_EQ(song.tracks[2][0], 1u);
    // Adding to a step keeps what it held.
    ASSERT_EQ(PutNotes(song, 0, 2, "D4"), 1);
    EXPECT_EQ(song.tracks[0][2], 1u | (1u << 2));
}

TEST_F(PatternTest, BadPatternsWriteNothing) {
    // X4 is not a note, C7 lies above track 0's range, and three steps from 14 overrun. The loop
    // after these calls shows that even the valid leading tokens were not written.
    EXPECT_EQ(PutNotes(song, 0, 0, "C4 X4"), -1);
    EXPECT_EQ(PutNotes(song, 0, 0, "C4 C7"), -1);
    EXPECT_EQ(PutNotes(song, 0, 14, "C4 C4 C4"), -1);
    EXPECT_EQ(PutDrums(song, 0, "K Z"), -1);
    for (const auto& track : song.tracks) {
        for (StepWord w : track) EXPECT_EQ(w, 0u);
    }
}

TEST_F(PatternTest, DrumLettersAreLoudAndSoftPairs) {
    ASSERT_EQ(PutDrums(song, 0, "K k B b S s O o H h C c K+s+H"), 13);
    const int bits[] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13};
    // PutDrums writes to track 3, so that is the percussion track here. Each single letter sets
    // exactly one bit.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(song.tracks[3][i], 1u << bits[i]) << i;
    // A joined token sets all of its bits in one step.
    EXPECT_EQ(song.tracks[3][12], 1u | (1u << 5) | (1u << 10));
}

TEST_F(PatternTest, PanKeepsTheKeys) {
    PutNotes(song, 1, 3, "C3+E3");
    PutPan(song, 1, 3, 6);
    // Pan 6 sits beside keys 0 and 4 without disturbing them.
    EXPECT_EQ(PanOf(song.tracks[1][3]), 6);
    EXPECT_EQ(KeyMask(song.tracks[1][3]), (1u << 0) | (1u << 4));
    PutPan(song, 1, 3, 0);
    // Setting pan 0 leaves only the key mask in the word.
    EXPECT_EQ(song.tracks[1][3], (1u << 0) | (1u << 4));
}

int Mean(const Waveform& w) {
    // Integer division truncates toward zero, so any mean between -1 and 1 reads as 0.
    return std::accumulate(w.begin(), w.end(), 0) / 256;
}

TEST(ShapesTest, WaveformsStayInTheDrawableRangeAndAverageZero) {
    const Waveform shapes[] = {SineWave(70),      OrganWave(80, 0.5, 0.3), SoftSquareWave(60, 1.5),
                               SawWave(90),       TriangleWave(99),        PulseWave(64, 64),
                               PulseWave(80, 128)};
    for (const Waveform& w : shapes) {
        EXPECT_LE(*std::max_element(w.begin(), w.end()), 99);
        EXPECT_GE(*std::min_element(w.begin(), w.end()), -99);
        // For example, PulseWave(64, 64) sums 64*64 - 192*21 = 64, which gives a mean of 0.
        EXPECT_NEAR(Mean(w), 0, 2);
    }
    EXPECT_EQ(SineWave(70)[0], 0);
    EXPECT_EQ(SineWave(70)[64], 70);
    EXPECT_EQ(SineWave(70)[192], -70);
    EXPECT_EQ(SawWave(90)[0], 0);
    EXPECT_EQ(TriangleWave(99)[64], 99);
    EXPECT_EQ(PulseWave(64, 64)[0], 64);    // high for a quarter...
    EXPECT_EQ(PulseWave(64, 64)[64], -21);  // ...low for the rest, a third as deep
}

TEST(ShapesTest, EnvelopesRiseDecayAndFadeOut) {
    const Envelope e = ShapedEnvelope(3, 120, 10, 40, 6);
    EXPECT_LT(e[0], e[1]);
    EXPECT_LT(e[1], e[2]);
    // With attack 3 the peak lands on index 3. e[50] is still about 41 because the release starts
    // only at index 58, and e[63] ends near 6.
    EXPECT_EQ(e[3], 120);
    EXPECT_GT(e[3], e[20]);
    EXPECT_GE(e[50], 40);
    EXPECT_LT(e[63], 10);
    EXPECT_EQ(*std::min_element(e.begin(), e.end()) >= 1, true);
}

}  // namespace
