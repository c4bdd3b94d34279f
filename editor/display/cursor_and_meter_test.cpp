// Cursor cut at the screen edges, the dragged loop marker, and the frame meter strips.
#include "editor/display/cursor_and_meter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "editor/display/sheet_cells.h"
#include "tests/support/display/drawing_test_support.h"

namespace {

// markerDrag is cast to MarkerDrag. The expected page treats 1 as the loop-start marker and any
// other drawn value as the loop-end marker.
struct CursorCase {
    const char* name;
    std::int32_t x, y, markerDrag;
    Cell arrow;        // the part of the arrow expected; empty: none
    bool markerDrawn;  // the dragged marker at (x - 5, y - 15)
};

class DrawCursorTest : public ::testing::TestWithParam<CursorCase> {
  protected:
    TestSheets sheets_;
};

TEST_P(DrawCursorTest, ArrowCutAtTheEdgesMarkerWholeOrNot) {
    const CursorCase& c = GetParam();
    SurfaceBank& bank = sheets_.bank();
    InputState input;
    input.cursorX = c.x;
    input.cursorY = c.y;
    DrawCursor(bank, input, static_cast<MarkerDrag>(c.markerDrag));
    ExpectedPage want;
    // The arrow is expected only when its expected cell has width, matching the way DrawCursor
    // skips empty cuts.
    if (c.arrow.right > c.arrow.left) want.Copy(bank, c.x, c.y, c.arrow, kSurfaceCursor);
    if (c.markerDrawn) {
        want.Copy(bank, c.x - 5, c.y - 15,
                  c.markerDrag == 1 ? kLoopStartMarkerCell : kLoopEndMarkerCell, kSurfaceCursor);
    }
    EXPECT_TRUE(BackPageIs(bank, want));
}

// The cases assume a 640 by 480 screen and a 16 px arrow. At 624 the arrow stays whole (624 + 16 =
// 640), 630 leaves 10 columns, 639 leaves one, and (635, 477) leaves 5 by 3. The marker cases pin
// where its uncut copy at (x - 5, y - 15) stops being drawn: y 15 and x 5 put it at row or column
// 0. At y 14, x 4 and x 634 the page is expected without the marker.
INSTANTIATE_TEST_SUITE_P(
    Positions, DrawCursorTest,
    ::testing::Values(CursorCase{"Middle", 300, 200, 0, {0, 0, 16, 16}, false},
                      CursorCase{"TopLeftCorner", 0, 0, 0, {0, 0, 16, 16}, false},
                      CursorCase{"Right624Whole", 624, 100, 0, {0, 0, 16, 16}, false},
                      CursorCase{"Right630LeftTenColumns", 630, 100, 0, {0, 0, 10, 16}, false},
                      CursorCase{"Right639OneColumn", 639, 100, 0, {0, 0, 1, 16}, false},
                      CursorCase{"Bottom470TopTenRows", 100, 470, 0, {0, 0, 16, 10}, false},
                      CursorCase{"BottomRightCorner", 635, 477, 0, {0, 0, 5, 3}, false},
                      CursorCase{"LoopStartMarkerAbove", 200, 300, 1, {0, 0, 16, 16}, true},
                      CursorCase{"LoopEndMarkerAbove", 200, 300, 2, {0, 0, 16, 16}, true},
                      CursorCase{"MarkerAtY15Drawn", 200, 15, 2, {0, 0, 16, 16}, true},
                      CursorCase{"MarkerBelowY15NotDrawn", 200, 14, 1, {0, 0, 16, 16}, false},
                      CursorCase{"MarkerAtX5Drawn", 5, 100, 1, {0, 0, 16, 16}, true},
                      CursorCase{"MarkerLeftOfX5NotDrawn", 4, 100, 1, {0, 0, 16, 16}, false},
                      CursorCase{"MarkerAtX633Drawn", 633, 100, 2, {0, 0, 7, 16}, true},
                      CursorCase{"MarkerRightOfX633NotDrawn", 634, 100, 2, {0, 0, 6, 16}, false},
                      CursorCase{"UnknownDragValueNoMarker", 200, 300, 3, {0, 0, 16, 16}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The start colour over the rows of work, the end colour below, on the page to be shown.
TEST(FrameMeterTest, StartColourOverTheWorkRowsEndColourBelow) {
    TestSheets sheets;
    SurfaceBank& bank = sheets.bank();
    // 600 and -5 check the clamping: they must draw exactly like 480 and 0.
    for (std::int32_t rows : {0, 1, 100, 479, 480, 600, -5}) {
        SCOPED_TRACE(rows);
        // The page is cleared for each value, so strips left from an earlier pass cannot hide a
        // missing copy.
        bank.ClearBackBuffer();
        DrawFrameMeter(bank, rows);
        const std::int32_t split = std::clamp(rows, 0, 480);
        ExpectedPage want;
        if (split > 0) want.Copy(bank, 0, 0, Cell{0, 0, 4, split}, kSurfaceMeter);
        // The end strip is expected from columns 28 to 32 of the meter surface. It starts at row
        // `split` of that cell, so its rows line up with the page rows.
        if (split < 480) want.Copy(bank, 0, split, Cell{28, split, 32, 480}, kSurfaceMeter);
        EXPECT_TRUE(BackPageIs(bank, want));
    }
}

TEST(FrameMeterTest, WorkRowsAreTheWorksShareOfThePeriod) {
    struct Case {
        std::uint32_t workMs, periodMs;
        std::int32_t rows;
    };
    // 1 of 16 ms gives 480 / 16 = 30 rows, and 1 of 1000 truncates to 0. 40 of 16 is capped at
    // 480. A zero period gives 480 for any work and 0 for none. The all-ones pair comes out right
    // only with the 64-bit product.
    const Case cases[] = {
        {0, 16, 0},    {1, 16, 30},   {8, 16, 240},
        {16, 16, 480}, {40, 16, 480}, {0, 0, 0},
        {3, 0, 480},   {1, 1000, 0},  {0xFFFFFFFFu, 0xFFFFFFFFu, 480},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeterWorkRows(c.workMs, c.periodMs), c.rows) << c.workMs << " of " << c.periodMs;
    }
}

}  // namespace
