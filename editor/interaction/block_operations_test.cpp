/*
 * Drives SelectAndCopy, PasteBlock and ClearBlock with mouse input on a 256-step song in which
 * every word differs, and helper functions press, drag and release in turn. The tests check the
 * rectangles that start a range and take a paste, the clamping of a range to musicSize and to 1024
 * copied words, and that writes never pass the song's end or the array held.
 */
#include "editor/interaction/block_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "editor/interaction/button_panel.h"
#include "tests/support/interaction/handler_test_support.h"

namespace {

// x of a press in grid column c (its middle).
constexpr std::int32_t ColumnMid(int c) {
    // Grid columns are 12 pixels wide from x 44: column 0 gives 50, column 45 gives 590.
    return 44 + 12 * c + 6;
}

class BlockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        song = NewSong(256);
        for (std::size_t t = 0; t < 4; ++t) {
            for (std::size_t i = 0; i < song.tracks[t].size(); ++i) {
                // The top byte names the track and the low bits the step, so track 1 step 5 holds
                // 0x02000005; every word is nonzero, which lets a cleared step show as 0.
                song.tracks[t][i] = static_cast<StepWord>(0x01000000u * (t + 1) + i);
            }
        }
        clipboard = std::make_unique<Clipboard>();
    }
    std::span<StepWord> Track(int t) { return song.tracks[static_cast<std::size_t>(t)]; }
    void Select(std::int32_t x, std::int32_t y, std::uint32_t mouseNew, std::uint32_t held,
                std::uint32_t scroll = 0, int track = 0) {
        SelectAndCopy(Mouse(x, y, mouseNew, held), selectPhase, scroll, *clipboard, Track(track),
                      song.header.musicSize);
    }
    // Press on the ruler at column `from`, drag, release at column `to` (same page).
    void Drag(int from, int to, std::uint32_t scroll = 0, int track = 0) {
        // y 310 lies in the ruler band; the three calls are the press, a move with the button
        // held, and the release.
        Select(ColumnMid(from), 310, kMouseLeft, kMouseLeft, scroll, track);
        Select(ColumnMid(to), 310, 0, kMouseLeft, scroll, track);
        Select(ColumnMid(to), 310, 0, 0, scroll, track);
    }
    Song song;
    std::unique_ptr<Clipboard> clipboard;
    SelectPhase selectPhase = kSelectIdle;
};

TEST_F(BlockTest, StartRectangleOnTheRuler) {
    struct Case {
        std::int32_t x, y;
        bool starts;
    };
    // A range starts only for x 45 to 631 and y 305 to 319; 44, 632, 304 and 320 each fall just
    // outside.
    const Case cases[] = {
        {45, 305, true},   {631, 319, true},  {44, 310, false},  {632, 310, false},
        {639, 310, false}, {100, 304, false}, {100, 320, false}, {100, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        selectPhase = kSelectIdle;
        Select(c.x, c.y, kMouseLeft, kMouseLeft);
        EXPECT_EQ(selectPhase, c.starts ? kSelectDragging : kSelectIdle);
    }
}

// Step 20 equals musicSize and is refused, while step 19, the last one, starts a range.
TEST_F(BlockTest, NoStartAtOrPastTheEnd) {
    song.header.musicSize = 20;
    Select(ColumnMid(20), 310, kMouseLeft, kMouseLeft);
    EXPECT_EQ(selectPhase, kSelectIdle);
    Select(ColumnMid(19), 310, kMouseLeft, kMouseLeft);
    EXPECT_EQ(selectPhase, kSelectDragging);
    EXPECT_EQ(clipboard->start, 19u);
}

// Dragging from 10 back to 4 gives a count of 6; the release swaps the ends and copies steps 4 to
// 9.
TEST_F(BlockTest, DragBackwardsSwapsAndCopies) {
    Drag(10, 4);
    EXPECT_EQ(selectPhase, kSelectIdle);
    EXPECT_EQ(clipboard->start, 4u);
    EXPECT_EQ(clipboard->end, 10u);
    EXPECT_EQ(clipboard->count, 6u);
    for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ(clipboard->data[i], song.tracks[0][4 + i]);
}

// While the button is held the count is the distance either way: 5 to 9 gives 4, 5 to 2 gives 3.
TEST_F(BlockTest, RangeFollowsTheCursorWhileHeld) {
    Select(ColumnMid(5), 310, kMouseLeft, kMouseLeft);
    Select(ColumnMid(9), 100, 0, kMouseLeft);
    EXPECT_EQ(selectPhase, kSelectDragging);
    EXPECT_EQ(clipboard->end, 9u);
    EXPECT_EQ(clipboard->count, 4u);
    Select(ColumnMid(2), 100, 0, kMouseLeft);
    EXPECT_EQ(clipboard->count, 3u);
    EXPECT_EQ(clipboard->start, 5u);  // not swapped until the release
}

TEST_F(BlockTest, DragPastTheEndStopsAtMusicSize) {
    // At scroll 224, column 10 is step 234 and column 40 would be 264, clamped to 256: the count
    // is 22 and the last word copied is step 255.
    Select(ColumnMid(10), 310, kMouseLeft, kMouseLeft, 224);
    Select(ColumnMid(40), 310, 0, 0, 224);
    EXPECT_EQ(clipboard->start, 234u);
    EXPECT_EQ(clipboard->end, 256u);
    EXPECT_EQ(clipboard->count, 22u);
    EXPECT_EQ(clipboard->data[21], song.tracks[0][255]);
}

TEST_F(BlockTest, DragLeftOutOfTheGridAtTheStartRunsToTheEnd) {
    Select(ColumnMid(10), 310, kMouseLeft, kMouseLeft);
    // x 32 lies left of the grid; at scroll 0 the step wraps to a huge value and is clamped to
    // 256, so the count is 256 - 10 = 246.
    Select(32, 310, 0, 0);
    EXPECT_EQ(clipboard->start, 10u);
    EXPECT_EQ(clipboard->end, 256u);
    EXPECT_EQ(clipboard->count, 246u);
}

TEST_F(BlockTest, PressAndReleaseInPlaceIsAnEmptyRange) {
    // Start and end are both 7, so paste has no words to write and clear has no steps to erase.
    Drag(7, 7);
    EXPECT_EQ(clipboard->count, 0u);
    const std::vector<StepWord> before = song.tracks[0];
    PasteBlock(LeftClick(ColumnMid(0), 100), *clipboard, 0, Track(0), song.header.musicSize);
    ClearBlock(*clipboard, Track(0), song.header.musicSize);
    EXPECT_EQ(song.tracks[0], before);
}

TEST_F(BlockTest, LongRangeCopiesFirst1024AndClearErasesAll) {
    song.header.musicSize = 4096;
    ResizeTracks(song);
    for (std::size_t i = 0; i < 4096; ++i) song.tracks[0][i] = static_cast<StepWord>(i + 1);
    // The scroll changes between the calls: the press is at step 0, the move at 1024 and the
    // release at 2000; the count of 2000 is capped at 1024, and data[1023] is step 1023's word,
    // 1024.
    Select(ColumnMid(0), 310, kMouseLeft, kMouseLeft, 0);
    Select(ColumnMid(0), 310, 0, kMouseLeft, 1024);  // the view scrolled meanwhile
    Select(ColumnMid(0), 310, 0, 0, 2000);
    EXPECT_EQ(clipboard->start, 0u);
    EXPECT_EQ(clipboard->end, 2000u);
    EXPECT_EQ(clipboard->count, 1024u);
    EXPECT_EQ(clipboard->data[1023], 1024u);
    // Clear runs from start to end, not over count, so all 2000 steps are erased and step 2000
    // keeps 2001.
    ClearBlock(*clipboard, Track(0), song.header.musicSize);
    for (std::size_t i = 0; i < 2000; ++i) ASSERT_EQ(song.tracks[0][i], 0u) << i;
    EXPECT_EQ(song.tracks[0][2000], 2001u);
}

// Column 45 at scroll 208 is step 253, so only steps 253 to 255 take the first three copied words,
// and the array keeps its length.
TEST_F(BlockTest, PasteNearTheEndWritesOnlyInsideTheSong) {
    Drag(0, 16);
    ASSERT_EQ(clipboard->count, 16u);
    const std::vector<StepWord> before = song.tracks[0];
    // Step 253 is the third step before the end: column 45 at scroll 208.
    PasteBlock(LeftClick(ColumnMid(45), 100), *clipboard, 208, Track(0), 256);
    for (std::size_t i = 0; i < 253; ++i) ASSERT_EQ(song.tracks[0][i], before[i]) << i;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(song.tracks[0][253 + i], before[i]);
    EXPECT_EQ(song.tracks[0].size(), 256u);
}

// Pasting leaves the clipboard as it was; with 4 words pasted at step 20, step 24 keeps its own
// word.
TEST_F(BlockTest, PasteTwiceWritesTheBlockTwice) {
    Drag(2, 6);
    const std::vector<StepWord> before = song.tracks[0];
    PasteBlock(LeftClick(ColumnMid(20), 200), *clipboard, 0, Track(0), 256);
    PasteBlock(LeftClick(ColumnMid(30), 200), *clipboard, 0, Track(0), 256);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(song.tracks[0][20 + i], before[2 + i]);
        EXPECT_EQ(song.tracks[0][30 + i], before[2 + i]);
    }
    EXPECT_EQ(song.tracks[0][24], before[24]);
    EXPECT_EQ(clipboard->count, 4u);
}

// Pastes land only for x 45 to 631 and y 17 to 303; a ruler press at y 310 writes nothing, and so
// does a held button with no new press.
TEST_F(BlockTest, PasteRectangleIsTheNoteGrid) {
    Drag(0, 1);
    struct Case {
        std::int32_t x, y;
        bool writes;
    };
    const Case cases[] = {{45, 17, true},   {631, 303, true},  {44, 100, false},  {632, 100, false},
                          {100, 16, false}, {100, 304, false}, {100, 310, false}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        std::vector<StepWord> track(256, 0xFFFFFFFFu);
        PasteBlock(LeftClick(c.x, c.y), *clipboard, 0, track, 256);
        const bool changed =
            std::any_of(track.begin(), track.end(), [](StepWord w) { return w != 0xFFFFFFFFu; });
        EXPECT_EQ(changed, c.writes);
    }
    std::vector<StepWord> track(256, 0xFFFFFFFFu);
    PasteBlock(Mouse(100, 100, 0, kMouseLeft), *clipboard, 0, track, 256);
    EXPECT_EQ(track[4], 0xFFFFFFFFu);
}

// While the button is still held the count is a width of 2992, yet at most 1024 words are held;
// the paste stops after 1024 steps, and step 1024 keeps its fill.
TEST_F(BlockTest, PasteDuringAnUnfinishedWideDragStaysInsideTheBuffer) {
    song.header.musicSize = 4096;
    ResizeTracks(song);
    std::fill(song.tracks[1].begin(), song.tracks[1].end(), 0x02000000u);
    Select(ColumnMid(0), 310, kMouseLeft, kMouseLeft, 0);
    Select(ColumnMid(0), 310, 0, kMouseLeft, 2992);  // still held: count is a width
    ASSERT_EQ(clipboard->count, 2992u);
    PasteBlock(LeftClick(ColumnMid(0), 100), *clipboard, 0, Track(1), song.header.musicSize);
    EXPECT_EQ(song.tracks[1].size(), 4096u);
    EXPECT_EQ(song.tracks[1][1023], clipboard->data[1023]);
    EXPECT_EQ(song.tracks[1][1024], 0x02000000u);  // at most the 1024 words held
}

// The range runs from 10 to 40, but musicSize is now 20 with the arrays still 256 long, so only
// steps 10 to 19 are cleared.
TEST_F(BlockTest, ClearAfterShorteningTheSongStaysInsideIt) {
    Drag(10, 40);
    song.header.musicSize = 20;  // shortened in the settings screen, arrays not yet cut
    ClearBlock(*clipboard, Track(0), song.header.musicSize);
    for (std::size_t i = 10; i < 20; ++i) EXPECT_EQ(song.tracks[0][i], 0u);
    for (std::size_t i = 20; i < 40; ++i) EXPECT_NE(song.tracks[0][i], 0u);
}

// musicSize says 4096 but the array has 16 words: all 16 are zeroed and nothing is written past
// them.
TEST_F(BlockTest, ClearNeverPassesTheArrayHeld) {
    clipboard->start = 0;
    clipboard->end = 100;
    std::vector<StepWord> shortTrack(16, 5u);
    ClearBlock(*clipboard, shortTrack, 4096);
    for (StepWord w : shortTrack) EXPECT_EQ(w, 0u);
}

// After the tab presses at x 150 and then x 70 the track is 1 again, and the test expects neither
// paste nor clear to change it.
TEST_F(BlockTest, SwitchingTrackAndBackEmptiesTheRange) {
    Drag(2, 6, 0, 1);
    ASSERT_EQ(clipboard->count, 4u);
    std::int32_t track = 1;
    SelectTrackTab(LeftClick(150, 410), track, *clipboard);
    SelectTrackTab(LeftClick(70, 410), track, *clipboard);
    ASSERT_EQ(track, 1);
    const std::vector<StepWord> before = song.tracks[1];
    PasteBlock(LeftClick(ColumnMid(20), 100), *clipboard, 0, Track(1), 256);
    ClearBlock(*clipboard, Track(1), 256);
    EXPECT_EQ(song.tracks[1], before);
}

}  // namespace
