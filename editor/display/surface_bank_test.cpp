/*
 * Exercises SurfaceBank with a recording display and message box and in-memory BMP pictures. The
 * fixture opens a 640 x 480 bank whose lookup reads the fixture's picture list at call time, so
 * pictures added later in a test are found. LoadTestPalette fixes the palette that picture colours
 * are matched against, and FillBack draws solid blocks through slot 300. The tests cover the error
 * boxes, palette and picture loading, keyed copies and copies that do not fit, which pages reach
 * the display with which rectangle, and shutdown.
 */
#include "editor/display/surface_bank.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/display/test_bitmaps.h"
#include "tests/support/recording_display.h"
#include "tests/support/recording_messages.h"

namespace {

class SurfaceBankTest : public ::testing::Test {
  protected:
    // bank is declared after messages, display and pictures, so all three exist when it is
    // constructed.
    SurfaceBankTest()
        : bank(&display, messages, [this](std::string_view n) { return pictures.Find(n); }) {
        display.keepPages = true;
        EXPECT_TRUE(bank.InitDisplay(kScreenWidth, kScreenHeight));
    }
    // A 4-bit picture whose colour c is palette entry c of the test palette.
    void AddPicture(const std::string& name, int w, int h,
                    std::function<std::uint8_t(int, int)> px) {
        TestBmp spec;
        spec.width = w;
        spec.height = h;
        spec.bitCount = 4;
        // Colours 0 to 3 equal palette entries 0 to 3 of LoadTestPalette. Colour 4, (1, 1, 1), is
        // near black and shows where an inexact colour lands.
        spec.colours = {{0, 0, 0}, {200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {1, 1, 1}};
        spec.usedColours = 5;
        spec.pixel = std::move(px);
        pictures.Add(name, MakeBmp(spec));
    }
    void LoadTestPalette() {
        TestBmp spec;
        // Every other entry is white, far from every test colour, so each colour has one clear
        // nearest entry.
        spec.colours.assign(256, {255, 255, 255});
        spec.colours[0] = {0, 0, 0};
        spec.colours[1] = {200, 0, 0};
        spec.colours[2] = {0, 200, 0};
        spec.colours[3] = {0, 0, 200};
        // Entry 9 is a dark grey for (1, 1, 1) to land on. The picture test expects 9 there, not
        // the black entry 0.
        spec.colours[9] = {20, 20, 20};
        pictures.Add("PALETTE", MakeBmp(spec));
        ASSERT_TRUE(bank.LoadPalette("PALETTE"));
    }
    std::uint8_t Back(int x, int y) const { return bank.BackPage()[y * kScreenWidth + x]; }
    void FillBack(int x, int y, int w, int h, std::uint8_t v) {
        // Draw a solid block with a throwaway surface, so tests start from a known page.
        AddPicture("SOLID", w, h, [v](int, int) { return v; });
        // Slot 300 is reused by every call, so the "already in use" box appears from the second
        // call on. Clearing the record keeps those boxes out of the tests' message checks.
        bank.LoadPicture("SOLID", w, h, 300);
        bank.BlitToBack(x, y, Cell{0, 0, w, h}, 300);
        messages.shown.clear();
    }

    RecordingMessages messages;
    RecordingDisplay display;
    TestPictures pictures;
    SurfaceBank bank;
};

TEST(SurfaceBankInit, MissingDeviceShowsTheMessageAndFails) {
    RecordingMessages messages;
    SurfaceBank bank(nullptr, messages, {});
    // With deviceReady false, the failure path is taken before any page is made.
    EXPECT_FALSE(bank.InitDisplay(640, 480, false));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "DirectDrawCreate Error");
    EXPECT_EQ(messages.shown[0].caption, "Message");
    EXPECT_EQ(bank.BackPage(), nullptr);
}

TEST(SurfaceBankInit, HeadlessBankDrawsIntoBlackPages) {
    RecordingMessages messages;
    SurfaceBank bank(nullptr, messages, {});
    ASSERT_TRUE(bank.InitDisplay(640, 480));
    ASSERT_NE(bank.BackPage(), nullptr);
    EXPECT_EQ(bank.BackPage()[640 * 480 - 1], 0);
    bank.FlipPages();  // no display: nothing presented, nothing breaks
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SurfaceBankTest, SurfaceNumbersUpTo511AreAccepted) {
    // 511 is the highest slot number, and both ends are accepted with no box.
    EXPECT_TRUE(bank.CreateBlankSurface(4, 4, 511));
    EXPECT_TRUE(bank.CreateBlankSurface(4, 4, 0));
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_NE(bank.SurfaceAt(511), nullptr);
    EXPECT_EQ(bank.SurfaceAt(511)->width, 4);
}

TEST_F(SurfaceBankTest, SurfaceNumber512IsRefusedWithTheMessage) {
    for (int n : {512, 9999, -1}) {
        messages.shown.clear();
        EXPECT_FALSE(bank.CreateBlankSurface(4, 4, n));
        // LoadPicture fails inside CreateSurface before it looks up "X". Each number therefore
        // gives two boxes, one per call, and the first is checked.
        EXPECT_FALSE(bank.LoadPicture("X", 4, 4, n));
        ASSERT_EQ(messages.shown.size(), 2u);
        EXPECT_EQ(messages.shown[0].text, "The surface number is above the limit.");
        EXPECT_EQ(messages.shown[0].caption, "Push return");
        EXPECT_EQ(bank.SurfaceAt(n), nullptr);
    }
}

TEST_F(SurfaceBankTest, UsedNumberIsReportedAndReplaced) {
    ASSERT_TRUE(bank.CreateBlankSurface(4, 4, 37));
    // Reuse shows the box with 37 filled in and still succeeds with the new size.
    EXPECT_TRUE(bank.CreateBlankSurface(9, 2, 37));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Surface no37 is already in use.");
    EXPECT_EQ(messages.shown[0].caption, "Push Return");
    EXPECT_EQ(bank.SurfaceAt(37)->width, 9);
}

TEST_F(SurfaceBankTest, LoadPaletteFromFourBitSourceSetsSixteenEntries) {
    LoadTestPalette();
    TestBmp spec;
    spec.bitCount = 4;
    for (int i = 0; i < 16; ++i)
        spec.colours.push_back(
            {static_cast<std::uint8_t>(i), 7, static_cast<std::uint8_t>(100 + i)});
    pictures.Add("P4", MakeBmp(spec));
    // A 16-entry table replaces entries 0 to 15 only; entries 16 to 255 keep the test palette's
    // white.
    ASSERT_TRUE(bank.LoadPalette("P4"));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(bank.Palette()[static_cast<std::size_t>(i)].red, i);
        EXPECT_EQ(bank.Palette()[static_cast<std::size_t>(i)].green, 7);
        EXPECT_EQ(bank.Palette()[static_cast<std::size_t>(i)].blue, 100 + i);
        EXPECT_EQ(bank.Palette()[static_cast<std::size_t>(i)].flags, 0);
    }
    for (int i = 16; i < 256; ++i)
        EXPECT_EQ(bank.Palette()[static_cast<std::size_t>(i)].red, 255) << i;
}

TEST_F(SurfaceBankTest, LoadPaletteFromEightBitSourceSetsAllEntries) {
    LoadTestPalette();
    TestBmp spec;
    for (int i = 0; i < 256; ++i)
        spec.colours.push_back(
            {static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i), 3});
    pictures.Add("P8", MakeBmp(spec));
    ASSERT_TRUE(bank.LoadPalette("P8"));
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(bank.Palette()[static_cast<std::size_t>(i)].red, 255 - i);
        EXPECT_EQ(bank.Palette()[static_cast<std::size_t>(i)].green, i);
    }
}

TEST_F(SurfaceBankTest, LoadPaletteOfMissingOrBrokenSourceLeavesThePalette) {
    LoadTestPalette();
    const auto before = bank.Palette();
    EXPECT_FALSE(bank.LoadPalette("NONE"));
    auto broken = MakeBmp(TestBmp{});
    broken.resize(60);  // table cut short
    pictures.Add("BROKEN", broken);
    // Both failures return before any entry is written, so the palette stays byte-for-byte the
    // same.
    EXPECT_FALSE(bank.LoadPalette("BROKEN"));
    EXPECT_EQ(std::memcmp(before.data(), bank.Palette().data(), sizeof(before)), 0);
}

TEST_F(SurfaceBankTest, LoadPictureMapsColoursToNearestPaletteEntries) {
    LoadTestPalette();
    AddPicture("PIC", 5, 3, [](int x, int) { return static_cast<std::uint8_t>(x); });
    // Column x holds colour x on every row, so each row maps the five colours in order.
    ASSERT_TRUE(bank.LoadPicture("PIC", 5, 3, 20));
    const Surface* s = bank.SurfaceAt(20);
    ASSERT_NE(s, nullptr);
    // Colours: black -> 0, the three primaries -> 1..3, (1,1,1) -> 9 (nearest non-black).
    const std::uint8_t expected[5] = {0, 1, 2, 3, 9};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(s->pixels[static_cast<std::size_t>(y * 5 + x)], expected[x]);
}

TEST_F(SurfaceBankTest, LoadPictureTakesTheTopLeftOfALargerBitmap) {
    LoadTestPalette();
    AddPicture("BIG", 6, 6,
               [](int x, int y) { return static_cast<std::uint8_t>(x < 2 && y < 3 ? 2 : 1); });
    // Only the all-2 top-left 2 x 3 corner is copied; any pixel from outside it would be colour 1.
    ASSERT_TRUE(bank.LoadPicture("BIG", 2, 3, 21));
    for (std::uint8_t p : bank.SurfaceAt(21)->pixels) EXPECT_EQ(p, 2);
}

TEST_F(SurfaceBankTest, MissingOrBrokenBitmapLeavesABlankSurface) {
    EXPECT_FALSE(bank.LoadPicture("NOPE", 8, 8, 22));
    // The slot is created before the lookup, so it exists although the file is missing.
    ASSERT_NE(bank.SurfaceAt(22), nullptr);
    auto broken = MakeBmp(TestBmp{});
    broken[28] = 24;  // 24-bit: not a picture of ours
    pictures.Add("BROKEN", broken);
    EXPECT_FALSE(bank.LoadPicture("BROKEN", 1, 1, 23));
    ASSERT_NE(bank.SurfaceAt(23), nullptr);
    // The slot holds the zeros that CreateSurface filled in.
    EXPECT_EQ(bank.SurfaceAt(23)->pixels[0], 0);
}

TEST_F(SurfaceBankTest, KeyedCopyOfTransparentCellLeavesTarget) {
    LoadTestPalette();
    FillBack(0, 0, 16, 16, 2);
    AddPicture("ZERO", 8, 8, [](int, int) { return 0; });
    ASSERT_TRUE(bank.LoadPicture("ZERO", 8, 8, 24));
    // Every source pixel is index 0, the key, so the green block underneath stays.
    bank.BlitToBack(4, 4, Cell{0, 0, 8, 8}, 24);
    EXPECT_EQ(Back(4, 4), 2);
    EXPECT_EQ(Back(11, 11), 2);
}

TEST_F(SurfaceBankTest, CellOnePixelOverTheScreenEdgeDrawsNothing) {
    LoadTestPalette();
    AddPicture("RED", 10, 10, [](int, int) { return 1; });
    ASSERT_TRUE(bank.LoadPicture("RED", 10, 10, 25));
    // 631 + 10 and 471 + 10 pass the 640 and 480 edges by one pixel. The whole cell is refused, so
    // nothing is drawn.
    bank.BlitToBack(631, 100, Cell{0, 0, 10, 10}, 25);
    bank.BlitToBack(100, 471, Cell{0, 0, 10, 10}, 25);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(Back(x, y), 0);
    // At (630, 470) the cell ends exactly at both edges and is drawn whole.
    bank.BlitToBack(630, 470, Cell{0, 0, 10, 10}, 25);
    EXPECT_EQ(Back(639, 479), 1);
    EXPECT_EQ(Back(630, 470), 1);
}

TEST_F(SurfaceBankTest, CopiesFromEmptySlotsDrawNothing) {
    // Slots 400 and 401 are unused, and 600 and 700 are out of range; none of these calls draws
    // anything.
    bank.BlitToBack(0, 0, Cell{0, 0, 1, 1}, 400);
    bank.BlitSurfaceToSurface(0, 0, Cell{0, 0, 1, 1}, 400, 401);
    bank.BlitToBack(0, 0, Cell{0, 0, 1, 1}, 600);
    bank.FillSurface(700);
    EXPECT_EQ(Back(0, 0), 0);
}

TEST_F(SurfaceBankTest, SurfaceToSurfaceIsKeyedAndFillClears) {
    LoadTestPalette();
    AddPicture("STRIPES", 4, 4,
               [](int x, int) { return static_cast<std::uint8_t>(x % 2 ? 3 : 0); });
    ASSERT_TRUE(bank.LoadPicture("STRIPES", 4, 4, 26));
    AddPicture("GREEN", 6, 6, [](int, int) { return 2; });
    ASSERT_TRUE(bank.LoadPicture("GREEN", 6, 6, 27));
    // The stripes land at (1, 1). Even source columns are 0 and leave the green; odd ones paint 3.
    bank.BlitSurfaceToSurface(1, 1, Cell{0, 0, 4, 4}, 26, 27);
    const Surface* t = bank.SurfaceAt(27);
    EXPECT_EQ(t->pixels[1 * 6 + 1], 2);  // source 0: unchanged
    EXPECT_EQ(t->pixels[1 * 6 + 2], 3);
    // Pixels outside the copied cell are untouched.
    EXPECT_EQ(t->pixels[0], 2);
    bank.FillSurface(27);
    for (std::uint8_t p : t->pixels) EXPECT_EQ(p, 0);
}

TEST_F(SurfaceBankTest, FlipPresentsTheBackPageAndExchangesPages) {
    LoadTestPalette();
    FillBack(10, 10, 2, 2, 3);
    // The pointer drawn on becomes the front page after the flip, which shows the pages are
    // exchanged, not copied.
    const std::uint8_t* drawn = bank.BackPage();
    bank.FlipPages();
    ASSERT_EQ(display.pages.size(), 1u);
    EXPECT_EQ(display.pages[0][10 * 640 + 10], 3);
    EXPECT_EQ(display.lastPalette[3].blue, 200);
    EXPECT_EQ(bank.FrontPage(), drawn);
    EXPECT_EQ(Back(10, 10), 0);  // the older page
    bank.ClearBackBuffer();
    bank.FlipPages();
    // The second flip presents the cleared page, so the block is gone on screen.
    EXPECT_EQ(display.pages.back()[10 * 640 + 10], 0);
}

// The frame loop redraws every page from scratch; only a page that differs from the one
// on screen is presented, with the rectangle that holds its changes.
TEST_F(SurfaceBankTest, OnlyChangedPagesArePresentedWithTheirChangedRectangle) {
    LoadTestPalette();
    // Each frame starts from a cleared back page, draws the same block and flips.
    auto frame = [this](bool withDot) {
        bank.ClearBackBuffer();
        FillBack(10, 10, 2, 2, 3);
        if (withDot) FillBack(100, 200, 1, 1, 1);
        bank.FlipPages();
    };
    frame(false);
    ASSERT_EQ(display.presents, 1);
    EXPECT_EQ(display.rects[0].left, 0);  // the first page is shown whole
    EXPECT_EQ(display.rects[0].right, 640);
    EXPECT_EQ(display.rects[0].bottom, 480);
    frame(false);
    frame(false);
    // Two identical frames are not presented again; each is counted as kept.
    EXPECT_EQ(display.presents, 1);
    EXPECT_EQ(display.kept, 2);
    frame(true);
    ASSERT_EQ(display.presents, 2);
    // The single dot is the only difference, so the rectangle is exactly its pixel: 100 to 101
    // across, 200 to 201 down.
    const PageRect dot = display.rects[1];
    EXPECT_EQ(dot.left, 100);
    EXPECT_EQ(dot.top, 200);
    EXPECT_EQ(dot.right, 101);
    EXPECT_EQ(dot.bottom, 201);
    EXPECT_EQ(display.pages[1][200 * 640 + 100], 1);
    frame(false);  // the dot goes again: compared with what is on screen, not the older page
    ASSERT_EQ(display.presents, 3);
    EXPECT_EQ(display.rects[2].left, 100);
    EXPECT_EQ(display.rects[2].bottom, 201);
    EXPECT_EQ(display.pages[2][200 * 640 + 100], 0);
}

TEST_F(SurfaceBankTest, APaletteChangeAlonePresentsTheWholePage) {
    LoadTestPalette();
    FillBack(10, 10, 2, 2, 9);
    bank.FlipPages();
    // The same block drawn onto the other page gives an identical frame, so this flip is only
    // kept.
    FillBack(10, 10, 2, 2, 9);
    bank.FlipPages();
    ASSERT_EQ(display.presents, 1);
    TestBmp spec;
    spec.colours.assign(256, {255, 255, 255});
    spec.colours[9] = {90, 90, 90};
    pictures.Add("PALETTE", MakeBmp(spec));
    // The pixels are the same but entry 9 has a new colour. The palette change alone forces a
    // present, and of the whole page.
    ASSERT_TRUE(bank.LoadPalette("PALETTE"));
    FillBack(10, 10, 2, 2, 9);
    bank.FlipPages();
    ASSERT_EQ(display.presents, 2);
    EXPECT_EQ(display.lastPalette[9].red, 90);
    EXPECT_EQ(display.rects[1].left, 0);
    EXPECT_EQ(display.rects[1].top, 0);
    EXPECT_EQ(display.rects[1].right, 640);
    EXPECT_EQ(display.rects[1].bottom, 480);
}

TEST_F(SurfaceBankTest, ShutdownBlanksBothPagesEmptiesEverySlotAndLeavesFullScreen) {
    LoadTestPalette();
    FillBack(0, 0, 4, 4, 2);
    bank.FlipPages();
    FillBack(0, 0, 4, 4, 2);
    bank.CreateBlankSurface(3, 3, 0);
    // Cleared so that only the frames presented by ShutdownDisplay are counted.
    display.pages.clear();
    bank.ShutdownDisplay();
    // Two black frames: the first is presented, the second is the same and only kept.
    ASSERT_EQ(display.pages.size(), 1u);
    EXPECT_EQ(display.pages[0][0], 0);
    EXPECT_EQ(display.kept, 1);
    EXPECT_EQ(display.leaves, 1);
    // Every slot, including 0 and 300, is empty again, and the pages are released.
    for (int n = 0; n < kSurfaceCount; ++n) EXPECT_EQ(bank.SurfaceAt(n), nullptr) << n;
    EXPECT_EQ(bank.BackPage(), nullptr);
    bank.BlitToBack(0, 0, Cell{0, 0, 1, 1}, 300);  // after shutdown: harmless
}

}  // namespace
