/*
 * Checks DecodeBmp, ReadBmpColourTable and NearestPaletteIndex against bitmaps built by MakeBmp
 * from a TestBmp description. The first group decodes every supported depth in both row orders and
 * compares each pixel with the generator that wrote it. The second group starts from one valid 13
 * by 5, 4-bit file and corrupts single header fields, truncates it at every length, and applies
 * seeded random damage. It expects refusal with the output untouched, or else a result whose sizes
 * and indices are consistent. The last group checks nearest-colour choice on a small palette where
 * black, ties and exact duplicates are each exercised.
 */
#include "editor/display/bmp_decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "base/little_endian.h"
#include "tests/support/display/test_bitmaps.h"

namespace {

// A table of n greys where entry i is (i, i, i). Values then equal indices, so a test can tell
// entries apart by any channel.
std::vector<BmpColour> Grey(int n) {
    std::vector<BmpColour> c;
    for (int i = 0; i < n; ++i)
        c.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                     static_cast<std::uint8_t>(i)});
    return c;
}

struct DepthCase {
    int bitCount;
    int width;
    int height;
    bool topDown;
};

class DecodeDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(DecodeDepth, PixelsComeBackInTopDownOrder) {
    const DepthCase c = GetParam();
    const int levels = 1 << c.bitCount;
    TestBmp spec;
    spec.width = c.width;
    spec.height = c.height;
    spec.bitCount = c.bitCount;
    spec.colours = Grey(levels);
    spec.topDown = c.topDown;
    // The pattern (x * 7 + y * 3) mod levels makes neighbouring pixels differ in both directions,
    // so a swapped row, a wrong shift or a wrong byte in a packed row shows up.
    spec.pixel = [levels](int x, int y) {
        return static_cast<std::uint8_t>((x * 7 + y * 3) % levels);
    };
    DecodedBitmap bmp;
    ASSERT_TRUE(DecodeBmp(MakeBmp(spec), bmp));
    EXPECT_EQ(bmp.width, c.width);
    EXPECT_EQ(bmp.height, c.height);
    EXPECT_EQ(bmp.bitCount, c.bitCount);
    ASSERT_EQ(bmp.colours.size(), static_cast<std::size_t>(levels));
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            ASSERT_EQ(bmp.pixels[static_cast<std::size_t>(y * c.width + x)], spec.pixel(x, y))
                << x << "," << y;
        }
    }
}

// The cases cover widths that do and do not fill whole 32-bit words. For example, 33 one-bit
// pixels need a stride of 8 bytes with 31 bits of padding. They also include single pixels, very
// tall narrow pictures, and top-down storage at each depth.
INSTANTIATE_TEST_SUITE_P(Depths, DecodeDepth,
                         ::testing::Values(DepthCase{1, 1, 1, false}, DepthCase{1, 33, 5, false},
                                           DepthCase{1, 120, 120, true}, DepthCase{4, 7, 3, false},
                                           DepthCase{4, 1, 1000, false}, DepthCase{4, 5, 7, true},
                                           DepthCase{8, 3, 2, false}, DepthCase{8, 32, 480, false},
                                           DepthCase{8, 1, 1, true}));

TEST(DecodeBmp, TableColoursAreRedGreenBlue) {
    TestBmp spec;
    spec.bitCount = 4;
    // The four entries differ only in which channel is lit, so reading a stored table in the wrong
    // byte order would show as red and blue swapped.
    spec.colours = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    spec.usedColours = 4;
    DecodedBitmap bmp;
    ASSERT_TRUE(DecodeBmp(MakeBmp(spec), bmp));
    ASSERT_EQ(bmp.colours.size(), 4u);
    EXPECT_EQ(bmp.colours[1].red, 255);
    EXPECT_EQ(bmp.colours[1].blue, 0);
    EXPECT_EQ(bmp.colours[3].blue, 255);
}

TEST(DecodeBmp, IndexBeyondAShortTableReadsAsZero) {
    TestBmp spec;
    spec.width = 2;
    spec.bitCount = 4;
    spec.colours = Grey(3);
    spec.usedColours = 3;
    // Index 9 is written into a 4-bit pixel although the table has only 3 entries; the decoder
    // must turn it into 0 while index 2 stays.
    spec.pixel = [](int x, int) { return static_cast<std::uint8_t>(x == 0 ? 2 : 9); };
    DecodedBitmap bmp;
    ASSERT_TRUE(DecodeBmp(MakeBmp(spec), bmp));
    EXPECT_EQ(bmp.pixels[0], 2);
    EXPECT_EQ(bmp.pixels[1], 0);
}

TEST(ReadBmpColourTable, CountIsUsedColoursOrTwoToTheBitCount) {
    TestBmp four;
    four.bitCount = 4;
    four.colours = Grey(16);
    std::vector<BmpColour> table;
    ASSERT_TRUE(ReadBmpColourTable(MakeBmp(four), table));
    EXPECT_EQ(table.size(), 16u);

    TestBmp eight;
    eight.colours = Grey(256);
    ASSERT_TRUE(ReadBmpColourTable(MakeBmp(eight), table));
    EXPECT_EQ(table.size(), 256u);

    TestBmp used;
    used.colours = Grey(5);
    used.usedColours = 5;
    ASSERT_TRUE(ReadBmpColourTable(MakeBmp(used), table));
    EXPECT_EQ(table.size(), 5u);
    EXPECT_EQ(table[4].green, 4);
}

// ---- Hostile files: every field out of range is refused, nothing is read past the end.

std::vector<std::uint8_t> ValidFile() {
    TestBmp spec;
    spec.width = 13;
    spec.height = 5;
    spec.bitCount = 4;
    spec.colours = Grey(16);
    spec.pixel = [](int x, int y) { return static_cast<std::uint8_t>((x + y) & 15); };
    return MakeBmp(spec);
}

struct HostileCase {
    const char* what;
    std::size_t offset;
    int bytes;  // 2 or 4
    std::uint32_t value;
};

class HostileHeader : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileHeader, IsRefused) {
    const HostileCase c = GetParam();
    auto file = ValidFile();
    // Overwrites one little-endian field of the valid file with the case's value and leaves
    // everything else intact, so each case checks exactly one refusal.
    StoreLittleEndian(&file[c.offset], c.value, c.bytes);
    DecodedBitmap bmp;
    // A marker value in width shows whether DecodeBmp wrote to its output before refusing.
    bmp.width = 77;
    EXPECT_FALSE(DecodeBmp(file, bmp)) << c.what;
    EXPECT_EQ(bmp.width, 77) << "output must stay untouched";
}

INSTANTIATE_TEST_SUITE_P(
    Fields, HostileHeader,
    ::testing::Values(
        HostileCase{"magic", 0, 2, 0x4142}, HostileCase{"info size 12", 14, 4, 12},
        HostileCase{"info size huge", 14, 4, 0xFFFFFFF0u},
        HostileCase{"info size past end", 14, 4, 124}, HostileCase{"width 0", 18, 4, 0},
        HostileCase{"width negative", 18, 4, 0xFFFFFFFFu},
        HostileCase{"width huge", 18, 4, 0x7FFFFFFFu}, HostileCase{"height 0", 22, 4, 0},
        HostileCase{"height min", 22, 4, 0x80000000u},
        HostileCase{"height huge", 22, 4, 0x7FFFFFFFu},
        HostileCase{"height taller than data", 22, 4, 6}, HostileCase{"planes", 26, 2, 2},
        HostileCase{"bits 2", 28, 2, 2}, HostileCase{"bits 24", 28, 2, 24},
        HostileCase{"bits 0", 28, 2, 0}, HostileCase{"compression", 30, 4, 2},
        HostileCase{"used > 2^bits", 46, 4, 17}, HostileCase{"used huge", 46, 4, 0xFFFFFFFFu},
        HostileCase{"pixel offset past end", 10, 4, 0xFFFFFF00u},
        HostileCase{"pixel offset inside header", 10, 4, 20},
        HostileCase{"pixel offset leaves rows short", 10, 4, 200}));

TEST(HostileBmp, EveryTruncationIsRefusedWithoutReadingPastTheEnd) {
    const auto file = ValidFile();
    for (std::size_t n = 0; n < file.size(); ++n) {
        // A copy of exactly n bytes on the heap, so an overread trips the sanitizer.
        std::vector<std::uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
        DecodedBitmap bmp;
        EXPECT_FALSE(DecodeBmp(cut, bmp)) << n;
        std::vector<BmpColour> table;
        // The valid file's 4-bit table ends at 14 + 40 + 64 = 118 bytes. Below that the table
        // itself is cut and must be refused, while longer cuts may still read the table though the
        // pixels are short.
        if (n < 14 + 40 + 64) {
            EXPECT_FALSE(ReadBmpColourTable(cut, table)) << n;
        }
    }
    DecodedBitmap bmp;
    EXPECT_TRUE(DecodeBmp(file, bmp));
}

TEST(HostileBmp, RandomHeaderDamageNeverReadsOutOfBounds) {
    const auto good = ValidFile();
    // A fixed seed keeps the 20000 rounds the same on every run, so a failure can be reproduced.
    std::mt19937 rng(1234);
    for (int round = 0; round < 20000; ++round) {
        auto file = good;
        const int hits = 1 + static_cast<int>(rng() % 4);
        // Damage is confined to the first 70 bytes, which hold both headers and the start of the
        // table. The file is then cut to a random length from 0 to its full size.
        for (int h = 0; h < hits; ++h) file[rng() % 70] = static_cast<std::uint8_t>(rng());
        file.resize(rng() % (file.size() + 1));
        DecodedBitmap bmp;
        if (DecodeBmp(file, bmp)) {
            ASSERT_EQ(bmp.pixels.size(),
                      static_cast<std::size_t>(bmp.width) * static_cast<std::size_t>(bmp.height));
            for (std::uint8_t p : bmp.pixels)
                ASSERT_LT(p, std::max<std::size_t>(bmp.colours.size(), 1));
        }
        std::vector<BmpColour> table;
        if (ReadBmpColourTable(file, table)) {
            ASSERT_LE(table.size(), 256u);
        }
    }
}

// ---- Nearest colour

std::array<PaletteEntry, 256> TestPalette() {
    std::array<PaletteEntry, 256> p{};
    p[1] = {128, 0, 0, 0};
    p[2] = {0, 128, 0, 0};
    p[3] = {200, 200, 200, 0};
    p[4] = {10, 10, 10, 0};
    p[5] = {255, 255, 255, 0};
    // Entries 4 and 6 are equal, and entries 7 to 255 repeat entry 5, so ties must resolve to the
    // lower index.
    p[6] = {10, 10, 10, 0};  // same as 4: the lower index wins
    for (int i = 7; i < 256; ++i) p[static_cast<std::size_t>(i)] = {255, 255, 255, 0};
    return p;
}

struct NearestCase {
    BmpColour colour;
    int expected;
};

class Nearest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(Nearest, PicksTheClosestEntry) {
    EXPECT_EQ(NearestPaletteIndex(GetParam().colour, TestPalette()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Colours, Nearest,
                         ::testing::Values(NearestCase{{0, 0, 0}, 0},  // pure black: transparent
                                           NearestCase{{1, 0, 0}, 4},  // near-black stays visible
                                           NearestCase{{10, 10, 10}, 4},  // tie: lowest index
                                           NearestCase{{120, 10, 0}, 1},
                                           NearestCase{{0, 140, 20}, 2},
                                           NearestCase{{190, 210, 200}, 3},
                                           NearestCase{{255, 255, 255}, 5},  // exact, first of many
                                           NearestCase{{240, 240, 250}, 5}));

TEST(NearestPaletteIndex, AllBlackPaletteSendsEverythingToOneAndBlackToZero) {
    const std::array<PaletteEntry, 256> black{};
    EXPECT_EQ(NearestPaletteIndex({0, 0, 0}, black), 0);
    // Every entry from 1 to 255 is at the same distance, and the strict comparison keeps the
    // first, giving 1.
    EXPECT_EQ(NearestPaletteIndex({90, 40, 3}, black), 1);
}

}  // namespace
