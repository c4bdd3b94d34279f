// The player's pictures and window on SDL's dummy video driver.
#include "player/player_window.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <utility>

#include "player/player_buttons.h"
#include "player_art.h"

namespace {

struct Rgb {
    Uint8 r, g, b;
};

// Copies just BytesPerPixel bytes of the pixel, then decodes them with the surface's own format.
// The lock makes the pixel memory readable for surfaces that need it.
Rgb PixelAt(SDL_Surface* s, int x, int y) {
    Uint32 value = 0;
    SDL_LockSurface(s);
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    Rgb c{};
    SDL_GetRGB(value, s->format, &c.r, &c.g, &c.b);
    return c;
}

int Luma(Rgb c) {
    // The usual 299/587/114 luma weights in thousandths. They give one brightness number for
    // comparing a light edge with the face beside it.
    return (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
}

class PlayerPicturesTest : public testing::Test {
  protected:
    void SetUp() override {
        // The dummy driver lets windows and surfaces be created without a display. SDL_Quit in
        // TearDown makes each test start from a fresh SDL.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    }
    void TearDown() override { SDL_Quit(); }
};

TEST_F(PlayerPicturesTest, BrokenOrMissingBmpGivesNothing) {
    EXPECT_EQ(LoadBmpFromMemory({}), nullptr);
    // Starts with the BMP signature but is far too short for a header, so decoding has to fail
    // rather than read past the end.
    const std::array<std::uint8_t, 6> junk = {'B', 'M', 1, 2, 3, 4};
    EXPECT_EQ(LoadBmpFromMemory(junk), nullptr);
}

// Each face has a light top row and left column, lighter than the face inside them.
void ExpectLightFaceEdges(SDL_Surface* title) {
    for (int face = 0; face < 4; ++face) {
        const int x0 = face * 48;
        // Samples every fifth pixel: top-row x offsets 1, 6, ..., 46 against the row below, and
        // left-column rows 49, 54, ..., 74 against the column to the right. Each edge must be
        // brighter by more than 20 luma.
        for (int i = 1; i < 47; i += 5) {
            EXPECT_GT(Luma(PixelAt(title, x0 + i, 48)), Luma(PixelAt(title, x0 + i, 49)) + 20)
                << "top row of face " << face << " at x " << x0 + i;
        }
        for (int j = 49; j < 79; j += 5) {
            EXPECT_GT(Luma(PixelAt(title, x0, j)), Luma(PixelAt(title, x0 + 1, j)) + 20)
                << "left column of face " << face << " at y " << j;
        }
    }
}

TEST_F(PlayerPicturesTest, PlainTitleHasTheLayoutOfThePicture) {
    SDL_Surface* plain = MakePlainTitle();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->w, kTitleWidth);
    EXPECT_EQ(plain->h, kTitleHeight);
    ExpectLightFaceEdges(plain);
    SDL_FreeSurface(plain);
}

TEST_F(PlayerPicturesTest, EmbeddedPicturesHaveTheirSizes) {
    const auto titleBytes = player_art::Find("TITLE");
    const auto iconBytes = player_art::Find("ICON");
    // A build without the artwork has nothing to check here; Create still works there through the
    // drawn faces.
    if (titleBytes.empty() && iconBytes.empty()) GTEST_SKIP() << "built without the artwork";
    SDL_Surface* title = LoadBmpFromMemory(titleBytes);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->w, 192);
    EXPECT_EQ(title->h, 80);
    ASSERT_GT(titleBytes.size(), 30u);
    // Bytes 28 and 29 of a BMP file hold its bits per pixel in little-endian order; 4 means a
    // 16-colour palette.
    EXPECT_EQ(titleBytes[28] | titleBytes[29] << 8, 4) << "a 16-colour picture";
    // PixelAt reads whole bytes per pixel, but a 4-bit surface packs two pixels into each byte, so
    // the picture is checked as 32-bit copies.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(title, SDL_PIXELFORMAT_XRGB8888, 0);
    ASSERT_NE(converted, nullptr);
    ExpectLightFaceEdges(converted);
    SDL_FreeSurface(converted);
    SDL_FreeSurface(title);
    SDL_Surface* icon = LoadBmpFromMemory(iconBytes);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->w, 32);
    EXPECT_EQ(icon->h, 32);
    SDL_FreeSurface(icon);
}

TEST_F(PlayerPicturesTest, WindowShowsThePictureAtTwoTwoOnLightGrey) {
    PlayerWindow window;
    ASSERT_TRUE(window.Create(player_art::Find("TITLE"), player_art::Find("ICON")));
    int w = 0, h = 0;
    SDL_GetWindowSize(window.Window(), &w, &h);
    EXPECT_EQ(w, 196);
    EXPECT_EQ(h, 84);
    EXPECT_EQ(SDL_GetWindowFlags(window.Window()) & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_STREQ(SDL_GetWindowTitle(window.Window()), "VunoVunoPlayer2");
    window.Paint();
    SDL_Surface* client = SDL_GetWindowSurface(window.Window());
    ASSERT_NE(client, nullptr);
    // Each point lies outside the picture's rectangle (2..193 by 2..81): the corners, the left and
    // right margins, and the bottom margin.
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 1}, {195, 83}, {194, 40}, {100, 82}}) {
        const Rgb c = PixelAt(client, x, y);
        EXPECT_EQ(c.r, 192) << x << "," << y;
        EXPECT_EQ(c.g, 192) << x << "," << y;
        EXPECT_EQ(c.b, 192) << x << "," << y;
    }
    // The light edges of the faces land on client row 50 and columns 2, 50, 98, 146.
    for (int x : {2, 50, 98, 146}) {
        // Picture row 48 plus the offset of 2 is client row 50; face columns 0, 48, 96 and 144
        // plus 2 are the listed columns.
        EXPECT_GT(Luma(PixelAt(client, x + 10, 50)), Luma(PixelAt(client, x + 10, 51)) + 20) << x;
        EXPECT_GT(Luma(PixelAt(client, x, 60)), Luma(PixelAt(client, x + 1, 60)) + 20) << x;
    }
}

// On large screens every picture pixel becomes a sharp square of factor x factor.
TEST_F(PlayerPicturesTest, ScaledWindowShowsEachPixelAsASquare) {
    PlayerWindow plain;
    ASSERT_TRUE(plain.Create(player_art::Find("TITLE"), player_art::Find("ICON")));
    plain.Paint();
    // The unscaled window's surface stays valid while `plain` lives, and serves as the pixel truth
    // for every factor.
    SDL_Surface* reference = SDL_GetWindowSurface(plain.Window());
    ASSERT_NE(reference, nullptr);
    for (int f : {2, 3}) {
        PlayerWindow window;
        ASSERT_TRUE(window.Create(player_art::Find("TITLE"), player_art::Find("ICON"), f));
        EXPECT_EQ(window.Scale(), f);
        int w = 0, h = 0;
        SDL_GetWindowSize(window.Window(), &w, &h);
        EXPECT_EQ(w, 196 * f);
        EXPECT_EQ(h, 84 * f);
        window.Paint();
        SDL_Surface* client = SDL_GetWindowSurface(window.Window());
        ASSERT_NE(client, nullptr);
        for (int y = 0; y < 84; y += 3)
            for (int x = 0; x < 196; x += 5) {
                const Rgb want = PixelAt(reference, x, y);
                // Checking all four corners of each f x f square catches a square that is shifted
                // or uneven by one pixel.
                for (const auto& [dx, dy] :
                     {std::pair{0, 0}, {f - 1, 0}, {0, f - 1}, {f - 1, f - 1}}) {
                    const Rgb got = PixelAt(client, x * f + dx, y * f + dy);
                    ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
                        << "factor " << f << " picture " << x << "," << y;
                }
            }
    }
}

}  // namespace
