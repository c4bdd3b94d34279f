// The player window's scale factor and the mapping of pointer positions back to the buttons.
#include "player/player_scale.h"

#include <gtest/gtest.h>

#include <map>

#include "player/player_buttons.h"

namespace {

TEST(PlayerScaleFactor, FollowsTheDesktopHeightOrGdkScale) {
    struct Case {
        int desktopHeight;
        const char* gdkScale;
        int expected;
    };
    const Case cases[] = {
        {480, nullptr, 1},  {768, nullptr, 1},  {1079, nullptr, 1}, {1080, nullptr, 2},
        {1440, nullptr, 2}, {1620, nullptr, 3}, {2160, nullptr, 4}, {4320, nullptr, 8},
        {0, nullptr, 1},    {-5, nullptr, 1},                     // no desktop size known
        {2160, "2", 2},     {480, "3", 3},      {480, "9", 5},    // never taller than the desktop
        {2160, "", 4},      {2160, "0", 4},     {2160, "-2", 4},  // unset or unusable: by height
        {2160, "1.5", 4},   {2160, "2x", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerScaleFactor(c.desktopHeight, c.gdkScale), c.expected)
            << c.desktopHeight << " " << (c.gdkScale ? c.gdkScale : "(unset)");
}

// At each factor every pixel of the scaled window hits what its picture pixel hits: each
// face's hit area grows by exactly factor x factor, and the edges move with it.
TEST(PlayerScale, PointerMapsBackToTheSameButtonAtFactorsOneTwoThree) {
    constexpr int kFaceArea = 47 * 31;  // a face without its light top row and left column
    for (int f : {1, 2, 3}) {
        std::map<PlayerButton, int> hits;
        for (int y = 0; y < kClientHeight * f; ++y)
            for (int x = 0; x < kClientWidth * f; ++x) {
                const int ux = UnscaledCoordinate(x, f), uy = UnscaledCoordinate(y, f);
                ASSERT_LT(ux, kClientWidth);
                ASSERT_LT(uy, kClientHeight);
                ++hits[HitPlayerButton(static_cast<std::uint16_t>(ux),
                                       static_cast<std::uint16_t>(uy))];
            }
        for (PlayerButton b :
             {PlayerButton::Rewind, PlayerButton::Play, PlayerButton::Stop, PlayerButton::Open})
            EXPECT_EQ(hits[b], kFaceArea * f * f) << "factor " << f;

        struct Point {
            int x,
                y;  // in the unscaled client area; the test probes its first and last window pixel
            PlayerButton expected;
        };
        const Point points[] = {
            {3, 51, PlayerButton::Rewind}, {49, 81, PlayerButton::Rewind},
            {50, 60, PlayerButton::None},  {51, 60, PlayerButton::Play},
            {97, 60, PlayerButton::Play},  {98, 60, PlayerButton::None},
            {99, 60, PlayerButton::Stop},  {146, 60, PlayerButton::None},
            {193, 60, PlayerButton::Open}, {194, 60, PlayerButton::None},
            {20, 50, PlayerButton::None},  {20, 82, PlayerButton::None},
        };
        for (const Point& p : points)
            for (int dx : {0, f - 1})
                for (int dy : {0, f - 1}) {
                    const int wx = p.x * f + dx, wy = p.y * f + dy;
                    EXPECT_EQ(
                        HitPlayerButton(static_cast<std::uint16_t>(UnscaledCoordinate(wx, f)),
                                        static_cast<std::uint16_t>(UnscaledCoordinate(wy, f))),
                        p.expected)
                        << "factor " << f << " window " << wx << "," << wy;
                }
    }
}

TEST(PlayerScale, NegativePositionsStayNegative) {
    for (int f : {1, 2, 3}) {
        EXPECT_EQ(UnscaledCoordinate(-1, f), -1) << f;
        EXPECT_EQ(UnscaledCoordinate(-f, f), -1) << f;
        EXPECT_EQ(UnscaledCoordinate(-f - 1, f), -2) << f;
    }
}

}  // namespace
