// Splash: the logo sliding in, the bounce frames, the title picture at rest.
#include "editor/display/splash.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "editor/display/sheet_cells.h"
#include "tests/support/display/drawing_test_support.h"

namespace {

TEST(SplashTest, LogoShowsItsBottomRowsFromY156) {
    TestSheets sheets;
    SurfaceBank& bank = sheets.bank();
    // Each i draws rows 56 - i to 56 of the 128-wide logo at (256, 156); i 56 is the whole logo.
    for (int i : {1, 2, 30, 55, 56}) {
        bank.ClearBackBuffer();
        DrawLogo(bank, i);
        EXPECT_TRUE(BackPageIs(
            bank, ExpectedPage().Copy(bank, 256, 156, Cell{0, 56 - i, 128, 56}, kSurfaceTorva)))
            << "i " << i;
    }
    bank.ClearBackBuffer();
    // Zero, negative and too-large counts all return early, so the page stays black.
    for (int i : {0, -1, 57, 1000}) DrawLogo(bank, i);
    EXPECT_TRUE(BackPageIs(bank, ExpectedPage()));
}

TEST(SplashTest, TitlePictureAtRest) {
    TestSheets sheets;
    SurfaceBank& bank = sheets.bank();
    DrawTitlePicture(bank);
    EXPECT_TRUE(
        BackPageIs(bank, ExpectedPage().Copy(bank, 256, 120, kVunoSheetCell, kSurfaceVuno)));
}

// Runs the 340 bounce frames from the start values; per frame the top drawn and
// whether the picture rebounded off the line y 120 in that frame.
struct BounceFrame {
    std::int32_t top;
    bool rebound;
};

std::vector<BounceFrame> RunBounce(SurfaceBank& bank, int frames) {
    BounceState state;
    std::vector<BounceFrame> out;
    for (int f = 0; f < frames; ++f) {
        // before - 32 is the velocity after this frame's gravity. Without a rebound the velocity
        // only falls, so it can turn from negative to positive only through the halved, negated
        // rebound.
        const std::int32_t before = state.bounceVelocity;
        DrawSplashBounce(bank, state);
        // Rising (negative velocity) turns into falling only at a rebound.
        out.push_back({state.bounceY / 512, before - 32 < 0 && state.bounceVelocity > 0});
    }
    return out;
}

TEST(SplashTest, BounceFramesFromTheStartValues) {
    TestSheets sheets;
    const std::vector<BounceFrame> frames = RunBounce(sheets.bank(), 340);

    EXPECT_EQ(frames[0].top, 479);
    EXPECT_EQ(frames[62].top, 354);
    // The picture is 128 rows high, so it is whole from top 480 - 128 = 352. Frame 62, at 354,
    // still shows only 126 rows.
    EXPECT_EQ(frames[63].top, 350);  // first frame that shows the whole picture
    EXPECT_EQ(frames[107].top, 123);
    EXPECT_EQ(frames[339].top, 120);

    std::set<int> rebounds;
    for (int f = 0; f < 340; ++f) {
        if (frames[static_cast<std::size_t>(f)].rebound) rebounds.insert(f);
    }
    // Each rebound halves the speed, so the gaps between rebounds shrink: 110, 58, 32, 19 and 12
    // frames.
    EXPECT_EQ(rebounds, (std::set<int>{107, 217, 275, 307, 326, 338}));

    int firstWhole = -1;
    for (int f = 0; f < 340 && firstWhole < 0; ++f) {
        if (frames[static_cast<std::size_t>(f)].top <= 352) firstWhole = f;
    }
    EXPECT_EQ(firstWhole, 63);
}

struct BounceDrawCase {
    int frame;
    int top;
    int rows;  // rows of the picture shown
};

class BounceDrawTest : public ::testing::TestWithParam<BounceDrawCase> {};

TEST_P(BounceDrawTest, PictureCutAtTheBottomEdge) {
    const BounceDrawCase& c = GetParam();
    TestSheets sheets;
    SurfaceBank& bank = sheets.bank();
    BounceState state;
    // Clearing before every frame leaves only the last frame's picture on the page.
    for (int f = 0; f <= c.frame; ++f) {
        bank.ClearBackBuffer();
        DrawSplashBounce(bank, state);
    }
    EXPECT_EQ(state.bounceY / 512, c.top);
    EXPECT_TRUE(BackPageIs(
        bank, ExpectedPage().Copy(bank, 256, c.top, Cell{0, 0, 128, c.rows}, kSurfaceVuno)));
}

// Frame 337 is drawn at 119 because the rebound test looks at the position before that frame's
// move. The picture can therefore pass the line by a pixel, and the next frame puts it back on it.
INSTANTIATE_TEST_SUITE_P(
    Frames, BounceDrawTest,
    ::testing::Values(BounceDrawCase{0, 479, 1}, BounceDrawCase{62, 354, 126},
                      BounceDrawCase{63, 350, 128}, BounceDrawCase{107, 123, 128},
                      BounceDrawCase{337, 119, 128}, BounceDrawCase{339, 120, 128}),
    [](const auto& info) { return "Frame" + std::to_string(info.param.frame); });

TEST(SplashTest, BounceBelowTheScreenDrawsNothing) {
    TestSheets sheets;
    SurfaceBank& bank = sheets.bank();
    BounceState state;
    state.bounceY = 600 * 512;
    state.bounceVelocity = 32;  // falling further
    // Gravity brings the velocity to 0 and the top stays at 600. The shortened cell would end at
    // 480 - 600 = -120, above its top, so nothing is drawn.
    DrawSplashBounce(bank, state);
    EXPECT_TRUE(BackPageIs(bank, ExpectedPage()));
}

}  // namespace
