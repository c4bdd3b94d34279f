/*
 * Table-driven tests for the screen geometry. They cover letterbox rectangles for common and odd
 * output sizes, and the floor of one on the scale. They cover window-to-logical mapping across the
 * bars, outside the window and in a high-density window half the output's size. They also cover a
 * round trip from logical to window and back, clamping of each axis, and the windowed size.
 */
#include "platform/screen_geometry.h"

#include <gtest/gtest.h>

namespace {

// One output size and the viewport LetterboxRect must return for it.
struct LetterboxCase {
    int outW, outH;
    PixelRect expected;
};

class LetterboxTest : public testing::TestWithParam<LetterboxCase> {};

// Each field is compared on its own, so a failure names the wrong one.
TEST_P(LetterboxTest, LargestWholeScaleCentred) {
    const LetterboxCase& c = GetParam();
    const PixelRect r = LetterboxRect(c.outW, c.outH);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.w, c.expected.w);
    EXPECT_EQ(r.h, c.expected.h);
}

// 1279 x 959 is one pixel short of 2x on both axes, so it stays at 1x with the truncated margins
// 319 and 239.
INSTANTIATE_TEST_SUITE_P(
    Outputs, LetterboxTest,
    testing::Values(LetterboxCase{640, 480, {0, 0, 640, 480}},
                    LetterboxCase{1920, 1080, {320, 60, 1280, 960}},    // 2x, bars on all sides
                    LetterboxCase{2560, 1440, {320, 0, 1920, 1440}},    // 3x fills the height
                    LetterboxCase{3840, 2160, {640, 120, 2560, 1920}},  // 4x, width to spare
                    LetterboxCase{1279, 959, {319, 239, 640, 480}},     // just short of 2x
                    LetterboxCase{1280, 720, {320, 120, 640, 480}},     // height limits to 1x
                    LetterboxCase{
                        320, 240, {-160, -120, 640, 480}}));  // smaller than the picture: 1x, cut

// IntegerScale(5000, 1439) is 2 because 1439 / 480 floors to 2, even though the width alone would
// allow 7.
TEST(IntegerScaleTest, NeverBelowOne) {
    EXPECT_EQ(IntegerScale(0, 0), 1);
    EXPECT_EQ(IntegerScale(639, 2000), 1);
    EXPECT_EQ(IntegerScale(1280, 960), 2);
    EXPECT_EQ(IntegerScale(5000, 1439), 2);
}

// A window position, the window and output sizes, and the logical pixel expected after mapping and
// clamping.
struct MapCase {
    int wx, wy;
    int windowW, windowH, outW, outH;
    ScreenPoint expected;
};

class WindowToLogicalTest : public testing::TestWithParam<MapCase> {};

TEST_P(WindowToLogicalTest, MapsAndClamps) {
    const MapCase& c = GetParam();
    const ScreenPoint p = WindowToLogical(c.wx, c.wy, c.windowW, c.windowH, c.outW, c.outH);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
}

// At 2x in 1920 x 1080 the picture starts at output (320, 60), so 320 and 321 share logical pixel
// 0 and 322 begins pixel 1. 1599 is the last picture column and 1600 maps to 640, which clamps to
// 639. In the half-size window, (480, 270) doubles to output (960, 540), which is logical (320,
// 240).
INSTANTIATE_TEST_SUITE_P(
    Points, WindowToLogicalTest,
    testing::Values(
        MapCase{0, 0, 640, 480, 640, 480, {0, 0}},
        MapCase{639, 479, 640, 480, 640, 480, {639, 479}},
        MapCase{700, 500, 640, 480, 640, 480, {639, 479}},  // beyond the window
        MapCase{320, 60, 1920, 1080, 1920, 1080, {0, 0}},   // top-left of a 2x picture
        MapCase{321, 61, 1920, 1080, 1920, 1080, {0, 0}},   // same logical pixel
        MapCase{322, 62, 1920, 1080, 1920, 1080, {1, 1}},
        MapCase{10, 10, 1920, 1080, 1920, 1080, {0, 0}},      // left/top bar clamps to 0
        MapCase{319, 500, 1920, 1080, 1920, 1080, {0, 220}},  // just left of the picture
        MapCase{
            1600, 1020, 1920, 1080, 1920, 1080, {639, 479}},  // first pixel of the right/bottom bar
        MapCase{1599, 1019, 1920, 1080, 1920, 1080, {639, 479}},  // last picture pixel
        MapCase{1900, 1070, 1920, 1080, 1920, 1080, {639, 479}},
        MapCase{-5, -5, 1920, 1080, 1920, 1080, {0, 0}},
        MapCase{160, 30, 960, 540, 1920, 1080, {0, 0}},  // high density: window units are 2 px
        MapCase{480, 270, 960, 540, 1920, 1080, {320, 240}}));

// Steps of 13 columns and 7 rows sample pixels across the picture. Each pixel's window centre must
// map back to that same pixel, which holds only if LogicalToWindow aims inside the block.
TEST(LogicalToWindowTest, RoundTripsEveryFewPixels) {
    for (int y = 0; y < 480; y += 7) {
        for (int x = 0; x < 640; x += 13) {
            const ScreenPoint w = LogicalToWindow(x, y, 1920, 1080, 1920, 1080);
            const ScreenPoint back = WindowToLogical(w.x, w.y, 1920, 1080, 1920, 1080);
            ASSERT_EQ(back.x, x);
            ASSERT_EQ(back.y, y);
        }
    }
}

// (9999, -3) clamps to (639, 0), whose 2x block starts at 320 + 1278 with the centre 1 further. In
// the half-size window, (320, 240) has its centre at output (961, 541), which truncates back to
// (480, 270).
TEST(LogicalToWindowTest, CentreOfScaledPixelAndClamping) {
    const ScreenPoint a = LogicalToWindow(0, 0, 1920, 1080, 1920, 1080);
    EXPECT_EQ(a.x, 321);
    EXPECT_EQ(a.y, 61);
    const ScreenPoint b = LogicalToWindow(9999, -3, 1920, 1080, 1920, 1080);
    EXPECT_EQ(b.x, 320 + 639 * 2 + 1);
    EXPECT_EQ(b.y, 61);
    const ScreenPoint c = LogicalToWindow(320, 240, 960, 540, 1920, 1080);
    EXPECT_EQ(c.x, 480);
    EXPECT_EQ(c.y, 270);
}

// Each coordinate is clamped on its own: -1 goes to 0 and 480 to 479 in the same call.
TEST(ClampToScreenTest, Bounds) {
    EXPECT_EQ(ClampToScreen(-1, 480).x, 0);
    EXPECT_EQ(ClampToScreen(-1, 480).y, 479);
    EXPECT_EQ(ClampToScreen(640, -7).x, 639);
    EXPECT_EQ(ClampToScreen(640, -7).y, 0);
    EXPECT_EQ(ClampToScreen(17, 23).x, 17);
    EXPECT_EQ(ClampToScreen(17, 23).y, 23);
}

// A usable area of 1920 x 1040 allows 2x because 1040 / 480 floors to 2. 600 x 400 is smaller than
// the picture yet still gives width 640 at 1x.
TEST(WindowedSizeTest, LargestFittingMultiple) {
    EXPECT_EQ(WindowedSize(1920, 1040).x, 1280);
    EXPECT_EQ(WindowedSize(1920, 1040).y, 960);
    EXPECT_EQ(WindowedSize(1280, 900).x, 640);
    EXPECT_EQ(WindowedSize(600, 400).x, 640);
}

}  // namespace
