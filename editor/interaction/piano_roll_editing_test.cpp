/*
 * Tests the piano-roll handlers by feeding one frame of input, built with LeftClick or Mouse(x, y,
 * newButtons, heldButtons), and then checking the song, play cursor, scroll or marker state. The
 * case tables pin the screen geometry: the grid starts at x 44 with 12-pixel columns, so column =
 * (x - 44) / 12 and x 45..631 covers columns 0..48, and key rows are 12 pixels high with key 0 at
 * the bottom. RecordingSlots records each voice started and FakeClock supplies the milliseconds.
 * The loop-marker cases run through a fixture that keeps the drag state between frames.
 */
#include "editor/interaction/piano_roll_editing.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/interaction/handler_test_support.h"

namespace {

// Label for SCOPED_TRACE, so that a failing table row names the cursor position it came from.
std::string Where(std::int32_t x, std::int32_t y) {
    return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

struct NoteCase {
    std::int32_t x, y;
    std::uint32_t scroll;
    std::int32_t step;  // -1: nothing happens
    std::int32_t key;
};

TEST(ToggleNoteAtCursor, HitRectangleAndKeyRows) {
    // Each row clicks once on a new 256-step song with track 1. Key k covers y 292 - 12k .. 303 -
    // 12k, so y 100 is the first row of key 16, and the hit area starts at y 17 inside key 23's
    // rows.
    const NoteCase cases[] = {
        {45, 17, 0, 0, 23},   // top-left corner inside: key 23 starts below y 16
        {55, 303, 0, 0, 0},   // bottom row of key 0
        {100, 291, 0, 4, 1},  // last row of key 1
        {100, 292, 0, 4, 0},  // first row of key 0
        {100, 27, 0, 4, 23},    {100, 28, 0, 4, 22},
        {631, 100, 0, 48, 16},   // column 48 edits the step right of the drawn page
        {620, 100, 16, 64, 16},  // x 620 starts column 48
        {619, 100, 16, 63, 16}, {44, 100, 0, -1, 0},  // borders are outside
        {632, 100, 0, -1, 0},   {100, 16, 0, -1, 0},
        {100, 304, 0, -1, 0},   {100, 310, 0, -1, 0},  // the ruler is not the grid
    };
    for (const NoteCase& c : cases) {
        SCOPED_TRACE(Where(c.x, c.y));
        Song song = NewSong(256);
        RecordingSlots slots;
        ToggleNoteAtCursor(LeftClick(c.x, c.y), song.tracks[1], song.header, c.scroll, 1, slots);
        if (c.step < 0) {
            EXPECT_TRUE(slots.plays.empty());
            // A miss must leave every step of the track zero, not only the step under the cursor.
            for (StepWord w : song.tracks[1]) ASSERT_EQ(w, 0u);
            continue;
        }
        ASSERT_EQ(slots.plays.size(), 1u);
        // For track 1 the expected slot is 400 + 24 + key, so key 23 gives slot 447.
        EXPECT_EQ(slots.plays[0], (RecordingSlots::Play{400 + 24 + c.key, 1}));
        EXPECT_EQ(song.tracks[1][static_cast<std::size_t>(c.step)], StepWord{1} << c.key);
    }
}

// With musicSize 20, steps 0..19 are editable; column 20 fails the musicSize check, so the call
// returns false before any sound is played.
TEST(ToggleNoteAtCursor, StepsAtOrPastTheEndNeitherSoundNorChange) {
    Song song = NewSong(20);
    RecordingSlots slots;
    // x 284 is column 20 (step 20 = musicSize); x 283 is column 19.
    EXPECT_FALSE(ToggleNoteAtCursor(LeftClick(284, 100), song.tracks[0], song.header, 0, 0, slots));
    EXPECT_TRUE(slots.plays.empty());
    EXPECT_TRUE(ToggleNoteAtCursor(LeftClick(283, 100), song.tracks[0], song.header, 0, 0, slots));
    EXPECT_EQ(slots.plays.size(), 1u);
    EXPECT_NE(song.tracks[0][19], 0u);
}

// The first frame only holds the left button and the second presses the right one, so neither is a
// new left press and step 4 stays empty.
TEST(ToggleNoteAtCursor, NeedsANewLeftPress) {
    Song song = NewSong();
    RecordingSlots slots;
    ToggleNoteAtCursor(Mouse(100, 100, 0, kMouseLeft), song.tracks[0], song.header, 0, 0, slots);
    ToggleNoteAtCursor(Mouse(100, 100, kMouseRight, kMouseRight), song.tracks[0], song.header, 0, 0,
                       slots);
    EXPECT_TRUE(slots.plays.empty());
    EXPECT_EQ(song.tracks[0][4], 0u);
}

// The click at (100, 100) flips bit 16 of step 4. The XOR leaves key bit 0x000100 and pan 5 as
// they were, and the second click clears the bit again while still sounding.
TEST(ToggleNoteAtCursor, TwicePressedRestoresAndSoundsBothTimesKeepingThePan) {
    Song song = NewSong();
    song.tracks[2][4] = WithPan(0x000100, 5);
    RecordingSlots slots;
    ToggleNoteAtCursor(LeftClick(100, 100), song.tracks[2], song.header, 0, 2, slots);
    EXPECT_EQ(song.tracks[2][4], WithPan(0x000100 | (1u << 16), 5));
    ToggleNoteAtCursor(LeftClick(100, 100), song.tracks[2], song.header, 0, 2, slots);
    EXPECT_EQ(song.tracks[2][4], WithPan(0x000100, 5));
    EXPECT_EQ(slots.plays.size(), 2u);
}

// (50, 300) is column 0, key 0. On track 3 the slot is 472 rather than one from the melodic 424 +
// key range, and bit 0 is set as on any track.
TEST(ToggleNoteAtCursor, PercussionTrackPlaysDrumSlots) {
    Song song = NewSong();
    RecordingSlots slots;
    ToggleNoteAtCursor(LeftClick(50, 300), song.tracks[3], song.header, 0, 3, slots);
    ASSERT_EQ(slots.plays.size(), 1u);
    EXPECT_EQ(slots.plays[0].slot, 472);
    EXPECT_EQ(song.tracks[3][0], 1u);
}

TEST(ToggleNoteAtCursor, NeverWritesPastTheArrayHeld) {
    // A header larger than its arrays (as while the settings screen is open).
    Song song = NewSong(16);
    song.header.musicSize = 64;
    RecordingSlots slots;
    // x 285 is column 20. musicSize 64 lets it through the first check, but the 16-word array
    // stops it, so nothing sounds and the span keeps its 16 words.
    ToggleNoteAtCursor(LeftClick(44 + 12 * 20 + 1, 100), song.tracks[0], song.header, 0, 0, slots);
    EXPECT_TRUE(slots.plays.empty());
    EXPECT_EQ(song.tracks[0].size(), 16u);
}

struct PanCase {
    std::int32_t x, y;
    std::int32_t code;  // -1: outside
};

TEST(SetPanAtCursor, LaneRowsAndBorders) {
    // Pan codes fall from 7 at the top of the lane to 1 at the bottom in 12-pixel rows, except
    // that the first row is 321..331. y 320 and 404 and x 44 and 632 are outside.
    const PanCase cases[] = {
        {100, 321, 7},  {100, 331, 7}, {100, 332, 6},  {100, 343, 6}, {100, 344, 5},
        {100, 367, 4},  {100, 391, 2}, {100, 392, 1},  {100, 403, 1}, {100, 320, -1},
        {100, 404, -1}, {44, 350, -1}, {632, 350, -1}, {45, 350, 5},  {631, 350, 5},
    };
    for (const PanCase& c : cases) {
        SCOPED_TRACE(Where(c.x, c.y));
        Song song = NewSong();
        // The step is the column the click hits; x 44 maps to step 0 only so that the unchanged
        // pan 0 can be checked. The key bits start with pan 0, so any hit sets the code, and
        // KeyMask must stay the same.
        const std::size_t step = c.x > 44 ? static_cast<std::size_t>((c.x - 44) / 12) : 0;
        song.tracks[0][step] = 0x00ABCDEF;
        SetPanAtCursor(LeftClick(c.x, c.y), song.tracks[0], song.header, 0);
        const PanCode expected = c.code < 0 ? 0 : static_cast<PanCode>(c.code);
        EXPECT_EQ(PanOf(song.tracks[0][step]), expected);
        EXPECT_EQ(KeyMask(song.tracks[0][step]), 0x00ABCDEFu);
    }
}

// A click on the code already held clears it to 0, and a click on another row, such as row 5 at y
// 355, replaces it.
TEST(SetPanAtCursor, SameCodeClearsOtherCodeReplaces) {
    Song song = NewSong();
    song.tracks[0][4] = WithPan(0, 4);
    SetPanAtCursor(LeftClick(100, 367), song.tracks[0], song.header, 0);  // row 4
    EXPECT_EQ(PanOf(song.tracks[0][4]), 0);
    SetPanAtCursor(LeftClick(100, 355), song.tracks[0], song.header, 0);  // row 5
    EXPECT_EQ(PanOf(song.tracks[0][4]), 5);
}

// Column 20 equals musicSize 20 and is refused; the second frame holds the left button without a
// new press.
TEST(SetPanAtCursor, PastTheEndAndWithoutPressNothingChanges) {
    Song song = NewSong(20);
    SetPanAtCursor(LeftClick(284, 350), song.tracks[0], song.header, 0);
    SetPanAtCursor(Mouse(100, 350, 0, kMouseLeft), song.tracks[0], song.header, 0);
    for (StepWord w : song.tracks[0]) EXPECT_EQ(w, 0u);
}

TEST(SetPlayPositionAtCursor, RulerOnlyAndNoBoundCheck) {
    struct Case {
        std::int32_t x, y;
        std::uint32_t scroll;
        std::int32_t position;
    };
    // Rows outside the ruler (y 305..319, x 45..631) leave position 77. Scroll 4096 plus column 4
    // gives 4100, which lies past the scroll limit and is stored anyway.
    const Case cases[] = {
        {45, 305, 0, 0},   {631, 319, 0, 48}, {100, 310, 4096, 4100}, {44, 310, 0, 77},
        {632, 310, 0, 77}, {100, 304, 0, 77}, {100, 320, 0, 77},      {100, 200, 0, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Where(c.x, c.y));
        PlayCursor cursor;
        cursor.position = 77;
        SetPlayPositionAtCursor(LeftClick(c.x, c.y), cursor, c.scroll);
        EXPECT_EQ(cursor.position, c.position);
    }
}

TEST(ScrollByKeys, StepsOfSixteenWithinBounds) {
    struct Case {
        std::uint32_t keys, scroll, expected;
    };
    // Left is applied before right, so both keys at 32 come back to 32, while at 0 the left step
    // is skipped and only +16 remains. Up and Down are ignored.
    const Case cases[] = {
        {kKeyLeft, 0, 0},
        {kKeyLeft, 16, 0},
        {kKeyLeft, 4096, 4080},
        {kKeyRight, 4096, 4096},
        {kKeyRight, 4080, 4096},
        {kKeyRight, 0, 16},
        {kKeyLeft | kKeyRight, 32, 32},
        {kKeyLeft | kKeyRight, 0, 16},
        {kKeyUp | kKeyDown, 32, 32},
    };
    for (const Case& c : cases) {
        InputState input;
        input.keysRepeat = c.keys;
        std::uint32_t scroll = c.scroll;
        ScrollByKeys(input, scroll);
        EXPECT_EQ(scroll, c.expected) << "keys " << c.keys << " from " << c.scroll;
    }
}

TEST(ScrollAtEdges, StripRectangles) {
    struct Case {
        std::int32_t x, y;
        std::int32_t delta;
    };
    // The right strip is x 633..642 and the left strip is x 0..7, both for y 17..403. last starts
    // at 0 against a clock of 1000, so the wait has already passed and each strip hit steps at
    // once.
    const Case cases[] = {
        {633, 200, 16}, {639, 200, 16}, {642, 200, 16}, {632, 200, 0}, {643, 200, 0}, {635, 16, 0},
        {635, 17, 16},  {635, 403, 16}, {635, 404, 0},  {0, 200, -16}, {7, 200, -16}, {8, 200, 0},
        {-1, 200, 0},   {3, 16, 0},     {3, 17, -16},   {3, 404, 0},   {320, 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Where(c.x, c.y));
        FakeClock clock(1000);
        std::uint32_t scroll = 64;
        std::uint32_t last = 0;
        ScrollAtEdges(Mouse(c.x, c.y, 0, 0), scroll, last, clock);
        EXPECT_EQ(static_cast<std::int32_t>(scroll) - 64, c.delta);
        EXPECT_EQ(last, 1000u);  // a step, or off the strips: the time is taken
    }
}

TEST(ScrollAtEdges, OneStepEachTimeMoreThan100MsHavePassed) {
    FakeClock clock(0);
    std::uint32_t scroll = 0;
    std::uint32_t last = 0;
    const InputState onRight = Mouse(636, 200, 0, 0);
    const InputState away = Mouse(300, 200, 0, 0);
    clock.now = 5000;
    ScrollAtEdges(away, scroll, last, clock);  // entering the strip starts the wait here
    struct Tick {
        std::uint32_t now, scroll;
    };
    // A step needs more than 100 ms since the last one. 5100 - 5000 = 100 does not step but 5101
    // does; then 5201 - 5101 = 100 waits and 5202 steps; 5400 is 198 ms later and still makes only
    // one step.
    const Tick ticks[] = {{5016, 0},  {5100, 0},  {5101, 16}, {5150, 16},
                          {5201, 16}, {5202, 32}, {5400, 48}};
    for (const Tick& t : ticks) {
        clock.now = t.now;
        ScrollAtEdges(onRight, scroll, last, clock);
        EXPECT_EQ(scroll, t.scroll) << "at " << t.now;
    }
}

TEST(ScrollAtEdges, StopsAtBothBoundsAndTakesTheTimeAnyway) {
    FakeClock clock(1000);
    std::uint32_t scroll = 4096;
    std::uint32_t last = 0;
    ScrollAtEdges(Mouse(636, 200, 0, 0), scroll, last, clock);
    EXPECT_EQ(scroll, 4096u);
    EXPECT_EQ(last, 1000u);
    scroll = 0;
    clock.now = 2000;
    ScrollAtEdges(Mouse(2, 200, 0, 0), scroll, last, clock);
    EXPECT_EQ(scroll, 0u);
    EXPECT_EQ(last, 2000u);
}

TEST(ScrollAtEdges, WaitsAcrossTheTickCountWrap) {
    // With unsigned subtraction, 0x20 - 0xFFFFFFF0 is 48 and 0x60 - 0xFFFFFFF0 is 112, so only the
    // second call steps. The first call leaves lastScrollTime at 0xFFFFFFF0.
    FakeClock clock(0xFFFFFFF0u);
    std::uint32_t scroll = 32;
    std::uint32_t last = 0xFFFFFFF0u;
    clock.now = 0x20;  // 48 ms later, after the wrap
    ScrollAtEdges(Mouse(636, 200, 0, 0), scroll, last, clock);
    EXPECT_EQ(scroll, 32u);
    clock.now = 0x60;  // 112 ms later
    ScrollAtEdges(Mouse(636, 200, 0, 0), scroll, last, clock);
    EXPECT_EQ(scroll, 48u);
}

// Keeps the song and markerDrag across calls, so that a grab in one frame and the drop in a later
// one act on the same state.
class DragLoopMarkersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        song = NewSong(256);
        song.header.loopStart = 10;  // column 10 at scroll 0: x 164..175
        song.header.loopEnd = 40;    // column 40: x 524..535
    }
    // One frame of input: mouseNew holds the buttons pressed this frame and held holds those still
    // down.
    void Frame(std::int32_t x, std::int32_t y, std::uint32_t mouseNew, std::uint32_t held,
               std::uint32_t scroll = 0) {
        DragLoopMarkers(Mouse(x, y, mouseNew, held), markerDrag, scroll, song.header);
    }
    Song song;
    MarkerDrag markerDrag = kNoMarkerHeld;
};

TEST_F(DragLoopMarkersTest, GrabRectangles) {
    struct Case {
        std::int32_t x, y;
        std::uint32_t button;
        std::int32_t grabbed;
    };
    // A marker at column c is grabbed for x strictly between 44 + 12c and 56 + 12c, so column 10
    // answers to x 165..175. y must exceed 304 and the press must be the right button. grabbed
    // reads 1 for loop start and 2 for loop end.
    const Case cases[] = {
        {165, 305, kMouseRight, 1}, {175, 305, kMouseRight, 1}, {164, 305, kMouseRight, 0},
        {176, 305, kMouseRight, 0}, {170, 304, kMouseRight, 0}, {170, 470, kMouseRight, 1},
        {170, 350, kMouseLeft, 0},  {525, 310, kMouseRight, 2}, {535, 400, kMouseRight, 2},
        {524, 310, kMouseRight, 0}, {536, 310, kMouseRight, 0}, {530, 200, kMouseRight, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Where(c.x, c.y));
        markerDrag = kNoMarkerHeld;
        Frame(c.x, c.y, c.button, c.button);
        EXPECT_EQ(markerDrag, c.grabbed);
    }
}

TEST_F(DragLoopMarkersTest, HeldThenDroppedAtTheCursor) {
    Frame(170, 310, kMouseRight, kMouseRight);
    ASSERT_EQ(markerDrag, 1);
    // While the right button is still held nothing is written; the header changes only on the
    // release frame, to scroll 16 plus column 21.
    Frame(300, 310, 0, kMouseRight, 16);
    EXPECT_EQ(markerDrag, 1);
    EXPECT_EQ(song.header.loopStart, 10u);
    Frame(300, 200, 0, 0, 16);  // (300 - 44) / 12 = 21
    EXPECT_EQ(markerDrag, 0);
    EXPECT_EQ(song.header.loopStart, 37u);
    EXPECT_EQ(song.header.loopEnd, 40u);
}

TEST_F(DragLoopMarkersTest, DropRules) {
    struct Case {
        int marker;  // 1 start, 2 end
        std::int32_t x;
        std::uint32_t scroll, musicSize, expected;
    };
    // A drop reads scroll + column as unsigned. x 32 gives column -1, which wraps far above
    // musicSize, so loop start falls back to 0 and loop end to musicSize, while x 33 truncates to
    // column 0. A value equal to musicSize is kept, and anything above it gets the same fallback.
    const Case cases[] = {
        {1, 33, 0, 256, 0},    // column (33 - 44) / 12 truncates to 0
        {1, 32, 0, 256, 0},    // "negative": loop start goes to 0
        {2, 32, 0, 256, 256},  // "negative": loop end goes to the song's end
        {2, 33, 0, 256, 0},
        {1, 32, 32, 256, 31},     // left of the grid on a later page is a real step
        {1, 620, 208, 256, 256},  // exactly musicSize is kept
        {2, 620, 208, 256, 256},
        {1, 632, 208, 256, 0},  // past the end
        {2, 632, 208, 256, 256},
        {2, 631, 0, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("marker " + std::to_string(c.marker) + " x " + std::to_string(c.x));
        song.header.musicSize = c.musicSize;
        markerDrag = static_cast<MarkerDrag>(c.marker);
        Frame(c.x, 310, 0, 0, c.scroll);
        EXPECT_EQ(markerDrag, 0);
        EXPECT_EQ(c.marker == 1 ? song.header.loopStart : song.header.loopEnd, c.expected);
    }
}

TEST_F(DragLoopMarkersTest, BothInOneColumnTakesTheStart) {
    song.header.loopEnd = 10;
    Frame(170, 310, kMouseRight, kMouseRight);
    EXPECT_EQ(markerDrag, 1);
}

TEST_F(DragLoopMarkersTest, MarkerInColumn48IsGrabbed) {
    // Column 48 starts at x 620, so x 621 lies inside the marker's grab range on the last drawn
    // column.
    song.header.loopEnd = 48;
    Frame(621, 310, kMouseRight, kMouseRight);
    EXPECT_EQ(markerDrag, 2);
}

// Markers are read as signed distances from the scroll: -1 and -2 at scroll 0 stand just
// left of the grid and are grabbed there; far values never reach the screen, and a
// distance whose 32-bit product would wrap (0x15555556 x 12 = 8) does not land on it.
TEST_F(DragLoopMarkersTest, MarkersReadAsSignedDistancesFromTheScroll) {
    struct Case {
        std::uint32_t value, scroll;
        std::int32_t firstX, lastX;  // the grabbing x range; empty when firstX > lastX
    };
    // At scroll 0, value 0xFFFFFFFF is distance -1, whose column starts at 44 - 12 = 32, hence x
    // 33..43; each further step down shifts the range 12 pixels left. At scroll 16 the same value
    // is -17 columns and stays off screen, and 4095 at scroll 4096 is again -1.
    const Case cases[] = {
        {0xFFFFFFFFu, 0, 33, 43},  {0xFFFFFFFEu, 0, 21, 31},  {0xFFFFFFFDu, 0, 9, 19},
        {0xFFFFFFFFu, 16, 1, 0},   {0xFFFFFFFFu, 4096, 1, 0}, {0x7FFFFFFFu, 0, 1, 0},
        {0x7FFFFFFFu, 4096, 1, 0}, {0x80000000u, 0, 1, 0},    {0x80000000u, 4096, 1, 0},
        {0x15555556u, 0, 1, 0},    {0x15555556u, 4096, 1, 0}, {4095u, 4096, 33, 43},
    };
    for (const Case& c : cases) {
        song.header.loopStart = c.value;
        song.header.loopEnd = c.value;
        // Every x across the 640-pixel width is tried at y 310, so a grab anywhere outside the
        // expected range fails the row.
        for (std::int32_t x = 0; x < 640; ++x) {
            markerDrag = kNoMarkerHeld;
            Frame(x, 310, kMouseRight, kMouseRight, c.scroll);
            const bool inside = c.firstX <= x && x <= c.lastX;
            ASSERT_EQ(markerDrag, inside ? 1 : 0)
                << std::hex << c.value << std::dec << " scroll " << c.scroll << " at " << x;
        }
    }
}

}  // namespace
