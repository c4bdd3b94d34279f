/*
 * Unit tests of the settings panel handlers, each fed a made-up InputState from the LeftClick and
 * Mouse helpers. Tables put cursor points one pixel on either side of each rectangle edge, step
 * values at and beyond their bounds, and stroke ends inside, outside and far from the paint boxes.
 * PaintTest keeps one instrument and previousX across Frame calls, so the order of its calls forms
 * each stroke.
 */
#include "editor/interaction/settings_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tests/support/interaction/handler_test_support.h"

namespace {

std::string Where(std::int32_t x, std::int32_t y) {
    return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

TEST(PickSettingsField, FieldBoxesAndTheirBorders) {
    struct Case {
        std::int32_t x, y;
        std::int32_t field;  // 9: kept
    };
    const Case cases[] = {
        {57, 424, 0},  {103, 438, 0}, {56, 430, 9},  {104, 430, 9}, {80, 423, 9},
        {80, 439, 9},  {80, 441, 9},  {80, 442, 1},  {80, 456, 1},  {80, 457, 9},
        {80, 460, 2},  {80, 474, 2},  {80, 475, 9},  {393, 442, 3}, {439, 456, 3},
        {392, 445, 9}, {440, 445, 9}, {400, 465, 4}, {400, 430, 9}, {300, 300, 9},
    };
    for (const Case& c : cases) {
        // 9 is no field, so a miss shows as the value left untouched.
        std::int32_t field = 9;
        PickSettingsField(LeftClick(c.x, c.y), field);
        EXPECT_EQ(field, c.field) << Where(c.x, c.y);
    }
    std::int32_t field = 4;
    // Button held but not newly pressed: even over the volume box the field stays.
    PickSettingsField(Mouse(80, 430, 0, kMouseLeft), field);
    EXPECT_EQ(field, 4);
}

enum class Value { Volume, Length, Octave, MusicSize, MusicWait, DrumVolume };

// Widened to 64 bits so int32, uint32 and uint8 values share one table column.
std::int64_t Read(const SongHeader& h, Value v, int track) {
    switch (v) {
        case Value::Volume:
            return h.instruments[track].volume;
        case Value::Length:
            return h.instruments[track].length;
        case Value::Octave:
            return h.instruments[track].octave;
        case Value::MusicSize:
            return h.musicSize;
        case Value::MusicWait:
            return h.musicWait;
        case Value::DrumVolume:
            return h.drumVolume;
    }
    return 0;
}

// Narrowing casts let one int64 column set any field, e.g. 0x80000000 into the unsigned music
// size.
void Write(SongHeader& h, Value v, int track, std::int64_t x) {
    switch (v) {
        case Value::Volume:
            h.instruments[track].volume = static_cast<std::int32_t>(x);
            break;
        case Value::Length:
            h.instruments[track].length = static_cast<std::int32_t>(x);
            break;
        case Value::Octave:
            h.instruments[track].octave = static_cast<std::uint8_t>(x);
            break;
        case Value::MusicSize:
            h.musicSize = static_cast<std::uint32_t>(x);
            break;
        case Value::MusicWait:
            h.musicWait = static_cast<std::uint32_t>(x);
            break;
        case Value::DrumVolume:
            h.drumVolume = static_cast<std::int32_t>(x);
            break;
    }
}

struct AdjustCase {
    int track;
    int field;
    Value value;
    std::uint32_t repeat;  // keysRepeat
    std::uint32_t fresh;   // keysNew
    std::int64_t from, to;
};

// Each row gives the track, the field index, the repeating and newly pressed keys, and the value
// before and after one call; track 3 is used as the percussion track.
TEST(AdjustSetting, StepTable) {
    const std::uint32_t U = kKeyUp, D = kKeyDown, B = kKeyUp | kKeyDown;
    const AdjustCase cases[] = {
        {0, 0, Value::Volume, U, 0, 250, 251},
        {0, 0, Value::Volume, U, 0, 299, 300},
        {0, 0, Value::Volume, U, 0, 300, 300},
        {1, 0, Value::Volume, D, 0, 2, 1},
        {1, 0, Value::Volume, D, 0, 1, 1},
        {2, 0, Value::Volume, B, 0, 150, 150},
        {2, 0, Value::Volume, D, 0, -5, -5},  // signed: already below the bound
        {2, 0, Value::Volume, U, 0, -5, -4},
        {2, 0, Value::Volume, D, 0, 5000, 4999},  // not corrected, only stepped
        {3, 0, Value::DrumVolume, U, 0, 299, 300},
        {3, 0, Value::DrumVolume, D, 0, 1, 1},
        {3, 0, Value::DrumVolume, D, 0, 200, 199},
        {0, 1, Value::Length, D, 0, 11000, 10980},
        {0, 1, Value::Length, D, 0, 60, 40},
        {0, 1, Value::Length, D, 0, 50, 50},
        {0, 1, Value::Length, U, 0, 44080, 44100},
        {0, 1, Value::Length, U, 0, 44100, 44100},
        {0, 1, Value::Length, U, 0, 44090, 44110},
        {0, 1, Value::Length, U, 0, -100, -80},
        {0, 2, Value::Octave, 0, U, 3, 4},
        {0, 2, Value::Octave, U, 0, 3, 3},      // repeating alone does not move the octave
        {0, 2, Value::Octave, U | D, U, 5, 5},  // Up refused at 5; a repeating Down is ignored
        {0, 2, Value::Octave, 0, U | D, 3, 3},  // both new: both steps
        {0, 2, Value::Octave, 0, U, 5, 5},
        {0, 2, Value::Octave, 0, D, 0, 0},
        {0, 2, Value::Octave, 0, D, 255, 254},
        {1, 3, Value::MusicSize, U, 0, 4095, 4096},
        {1, 3, Value::MusicSize, U, 0, 4096, 4096},
        {1, 3, Value::MusicSize, D, 0, 16, 16},
        {3, 3, Value::MusicSize, D, 0, 17, 16},
        {1, 3, Value::MusicSize, U, 0, 0, 1},
        {1, 3, Value::MusicSize, U, 0, 0x80000000, 0x80000000},  // unsigned: far above
        {1, 3, Value::MusicSize, D, 0, 0x80000000, 0x7FFFFFFF},
        {1, 4, Value::MusicWait, U, 0, 999, 1000},
        {1, 4, Value::MusicWait, U, 0, 1000, 1000},
        {3, 4, Value::MusicWait, D, 0, 21, 20},
        {1, 4, Value::MusicWait, D, 0, 20, 20},
        {1, 4, Value::MusicWait, D, 0, 0, 0},
    };
    for (const AdjustCase& c : cases) {
        SCOPED_TRACE("track " + std::to_string(c.track) + " field " + std::to_string(c.field) +
                     " from " + std::to_string(c.from));
        Song song = NewSong();
        // The instrument index is capped at 2 so reading and writing stay inside the array for
        // track 3, whose rows only touch drum volume and the song-wide values.
        const int instrument = std::min(c.track, 2);
        Write(song.header, c.value, instrument, c.from);
        InputState input;
        // A fresh key is also put in keysRepeat, so a fresh Up on an octave row counts as
        // repeating too; the octave itself reacts only to keysNew.
        input.keysRepeat = c.repeat | c.fresh;
        input.keysNew = c.fresh;
        AdjustSetting(input, song.header, c.track, c.field);
        EXPECT_EQ(Read(song.header, c.value, instrument), c.to);
    }
}

TEST(AdjustSetting, PercussionTrackIgnoresLengthAndOctave) {
    // Fields 1 and 2, length and octave: Up then Down on track 3 must leave every header byte as
    // it was.
    for (int field = 1; field <= 2; ++field) {
        Song song = NewSong();
        const SongHeader before = song.header;
        InputState input;
        input.keysRepeat = kKeyUp;
        input.keysNew = kKeyUp;
        AdjustSetting(input, song.header, 3, field);
        input.keysRepeat = kKeyDown;
        input.keysNew = kKeyDown;
        AdjustSetting(input, song.header, 3, field);
        EXPECT_EQ(std::memcmp(&before, &song.header, sizeof before), 0) << field;
    }
}

TEST(AdjustSetting, LengthFallsFrom11000To40AndStops) {
    Song song = NewSong();
    InputState input;
    input.keysRepeat = kKeyDown;
    // From 11000 (per the test name), 548 steps of 20 reach 60, one more reaches 40, and 40 is not
    // above 50, so the remaining calls change nothing.
    for (int i = 0; i < 1000; ++i) AdjustSetting(input, song.header, 1, kFieldLength);
    EXPECT_EQ(song.header.instruments[1].length, 40);
}

TEST(AdjustSetting, NoKeysNoChange) {
    Song song = NewSong();
    const SongHeader before = song.header;
    // An empty InputState has no repeating or new keys, so no field moves.
    for (int field = 0; field < 5; ++field) AdjustSetting(InputState{}, song.header, 0, field);
    EXPECT_EQ(std::memcmp(&before, &song.header, sizeof before), 0);
}

TEST(PickIcon, GridCellsBordersAndThePercussionTrack) {
    struct Case {
        std::int32_t x, y;
        int track;
        int icon;  // -1: unchanged
    };
    // (75, 271) and (76, 271) fall in cells 0 and 1, and (65, 281) and (65, 282) in cells 0 and
    // 10, so cells are 12 px and rows hold 10; x 64 and y 270 are outside, and track 3 gets no
    // icon.
    const Case cases[] = {
        {65, 271, 0, 0},   {153, 311, 1, 37}, {183, 389, 2, 99}, {75, 271, 0, 0},
        {76, 271, 0, 1},   {65, 281, 0, 0},   {65, 282, 0, 10},  {64, 300, 0, -1},
        {184, 300, 0, -1}, {100, 270, 0, -1}, {100, 390, 0, -1}, {153, 311, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Where(c.x, c.y));
        Song song = NewSong();
        const SongHeader before = song.header;
        PickIcon(LeftClick(c.x, c.y), song.header, c.track);
        if (c.icon < 0) {
            EXPECT_EQ(std::memcmp(&before, &song.header, sizeof before), 0);
        } else {
            EXPECT_EQ(song.header.instruments[c.track].icon, c.icon);
        }
    }
}

class PaintTest : public ::testing::Test {
  protected:
    // Zeroing both arrays makes any non-zero sample a painted one; the edge test calls SetUp again
    // between its cases.
    void SetUp() override {
        std::fill(std::begin(instrument.waveform), std::end(instrument.waveform), 0);
        std::fill(std::begin(instrument.envelope), std::end(instrument.envelope), 0);
    }
    void Frame(std::int32_t x, std::int32_t y, bool held = true) {
        // With held false, only previousX moves; this sets where the next stroke starts.
        PaintWaveAndEnvelope(Mouse(x, y, 0, held ? kMouseLeft : 0), instrument, previousX);
    }
    // Indices of the waveform samples that are not zero.
    std::pair<int, int> WaveRange() const {
        // -1 in both halves means nothing was painted.
        int first = -1, last = -1;
        for (int i = 0; i < 256; ++i) {
            if (instrument.waveform[i] != 0) {
                if (first < 0) first = i;
                last = i;
            }
        }
        return {first, last};
    }
    TrackInstrument instrument{};
    std::int32_t previousX = 0;
};

TEST_F(PaintTest, QuickStrokeLeavesALevelStep) {
    // x 100 to 300 at 2 px per sample covers samples 18 to 118, all with the single level of y
    // 104.
    Frame(100, 104, false);
    Frame(300, 104);
    EXPECT_EQ(WaveRange(), std::make_pair(18, 118));
    for (int i = 18; i <= 118; ++i) EXPECT_EQ(instrument.waveform[i], 50);
    EXPECT_EQ(previousX, 300);
}

TEST_F(PaintTest, BackwardStrokeCoversTheSameSamples) {
    // Moving left takes the other loop in PaintLevel yet reaches the same samples; y 204 gives the
    // negative level.
    Frame(300, 104, false);
    Frame(100, 204);
    EXPECT_EQ(WaveRange(), std::make_pair(18, 118));
    EXPECT_EQ(instrument.waveform[18], -50);
}

TEST_F(PaintTest, StillCursorAtTheBoxEdges) {
    struct Case {
        std::int32_t x;
        int sample;
    };
    // 65 and 575 are the first and last x inside the box; 574 and 575 share sample 255.
    const Case cases[] = {{65, 0}, {66, 1}, {575, 255}, {574, 255}, {573, 254}};
    for (const Case& c : cases) {
        SetUp();
        Frame(c.x, 100, false);
        Frame(c.x, 100);
        EXPECT_EQ(WaveRange(), std::make_pair(c.sample, c.sample)) << c.x;
    }
}

TEST_F(PaintTest, StrokesFromOutsideStopAtTheBox) {
    // Starting left of the box, the stroke stops at sample 0; starting right of it, at 255.
    Frame(10, 100, false);
    Frame(100, 100);
    EXPECT_EQ(WaveRange(), std::make_pair(0, 18));
    SetUp();
    Frame(639, 100, false);
    Frame(500, 100);
    EXPECT_EQ(WaveRange(), std::make_pair(218, 255));
}

TEST_F(PaintTest, LevelsFromTopToBottom) {
    // The level is the centre row minus y: 55 gives 99, 253 gives -99, and 154 gives 0.
    Frame(200, 55, false);
    Frame(200, 55);
    EXPECT_EQ(instrument.waveform[68], 99);
    Frame(200, 253);
    EXPECT_EQ(instrument.waveform[68], -99);
    Frame(200, 154);
    EXPECT_EQ(instrument.waveform[68], 0);
}

TEST_F(PaintTest, EnvelopeRowsAndPoints) {
    // Envelope levels count up from the bottom, 127 at y 271 to 1 at y 397; a stroke across the
    // box fills all 64 points and leaves the waveform at zero.
    Frame(400, 271, false);
    Frame(400, 271);
    EXPECT_EQ(instrument.envelope[20], 127);
    Frame(400, 397);
    EXPECT_EQ(instrument.envelope[20], 1);
    Frame(321, 300, false);
    Frame(575, 300);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(instrument.envelope[i], 98) << i;
    for (int i = 0; i < 256; ++i) ASSERT_EQ(instrument.waveform[i], 0);
}

TEST_F(PaintTest, OutsideTheBoxesOrWithoutTheButtonNothingIsPainted) {
    // Points one pixel outside each edge of the two boxes, plus two well clear of them; previousX
    // follows every one.
    const std::pair<std::int32_t, std::int32_t> outside[] = {
        {64, 100},  {576, 100}, {200, 54},  {200, 254}, {320, 300},
        {576, 300}, {400, 270}, {400, 398}, {100, 300}, {600, 450}};
    for (const auto& [x, y] : outside) {
        Frame(x, y, false);
        Frame(x, y);
        EXPECT_EQ(previousX, x);
    }
    // Crossing the box without the button paints nothing.
    Frame(100, 100, false);
    Frame(300, 100, false);
    EXPECT_EQ(WaveRange(), std::make_pair(-1, -1));
    for (int i = 0; i < 64; ++i) EXPECT_EQ(instrument.envelope[i], 0);
}

TEST_F(PaintTest, AnyPreviousXStaysInsideTheArrays) {
    // previousX is reset before each held frame, since Frame overwrites it; from any extreme, the
    // strokes reach the first and last cells of both arrays.
    const std::int32_t previous[] = {INT32_MIN, -100000, 0, 639, 100000, INT32_MAX};
    for (std::int32_t p : previous) {
        previousX = p;
        Frame(300, 100);
        previousX = p;
        Frame(400, 300);
    }
    EXPECT_EQ(instrument.waveform[0], 54);
    EXPECT_EQ(instrument.waveform[255], 54);
    EXPECT_EQ(instrument.envelope[0], 98);
    EXPECT_EQ(instrument.envelope[63], 98);
}

TEST(OkButtonPressed, Rectangle) {
    struct Case {
        std::int32_t x, y;
        bool hit;
    };
    const Case cases[] = {{593, 457, true},  {639, 479, true},  {592, 470, false},
                          {600, 456, false}, {600, 480, false}, {640, 470, false}};
    for (const Case& c : cases) EXPECT_EQ(OkButtonPressed(LeftClick(c.x, c.y)), c.hit);
    // A held button without a fresh press does not count as OK.
    EXPECT_FALSE(OkButtonPressed(Mouse(600, 470, 0, kMouseLeft)));
}

}  // namespace
