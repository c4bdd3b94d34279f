/*
 * Checks MakeColourLookup by reading channel positions back from two layouts. Checks
 * ConvertPageRect by converting regions of varied shapes and scales into a sentinel-filled target
 * whose pitch is two pixels wider than the scaled picture. Every target pixel is then compared
 * with either the lookup of the page pixel whose block covers it, or the sentinel outside the
 * region's blocks. A write beyond the blocks, or one short of them, therefore fails.
 */
#include "platform/page_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(MakeColourLookup, PlacesEachChannelWhereTheLayoutSays) {
    PaletteEntry palette[256] = {};
    palette[5] = {0x12, 0x34, 0x56, 0x99};  // flags never reach the screen
    const ColourLookup argb = MakeColourLookup(palette, kArgb8888Layout);
    EXPECT_EQ(argb[5], 0xFF123456u);
    EXPECT_EQ(argb[0], 0xFF000000u);
    const ColourLookup bgrx = MakeColourLookup(palette, PixelLayout{8, 16, 24, 0});
    // With shifts 8, 16 and 24 and no opaque bits, blue 0x56 lands in the top byte and red 0x12 in
    // bits 8 to 15.
    EXPECT_EQ(bgrx[5], 0x56341200u);
}

struct ConvertCase {
    const char* name;
    PageRect region;
    int scale;
};

// The target is a screen of the picture's size with two spare pixels right of every row
// (a pitch wider than the picture) and a frame of sentinels that must stay untouched.
TEST(ConvertPageRect, FillsExactlyTheRegionsBlocks) {
    // The cases cover the last pixel, a full row, a full column, an interior box and an empty
    // region at scales 1 to 4. The empty one must leave every sentinel in place.
    const ConvertCase cases[] = {
        {"whole page", kWholePage, 1},
        {"whole page, double", kWholePage, 2},
        {"one pixel, triple", {639, 479, 640, 480}, 3},
        {"a band", {0, 100, 640, 101}, 2},
        {"a column", {7, 0, 8, 480}, 4},
        {"a box", {100, 200, 133, 217}, 3},
        {"empty", {10, 10, 10, 20}, 2},
    };
    std::vector<std::uint8_t> page(kScreenWidth * kScreenHeight);
    // Neighbouring pixels differ by 7 and vertically adjacent ones by 213 modulo 251, so a shifted
    // or transposed read gives a different index.
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<std::uint8_t>(i * 7 % 251);
    ColourLookup lookup{};
    // Each entry keeps its index in the low byte, so a colour read for the wrong index is told
    // apart.
    for (std::uint32_t i = 0; i < 256; ++i) lookup[i] = 0xAB000000u | i;
    constexpr std::uint32_t kSentinel = 0xDEADBEEFu;
    for (const ConvertCase& c : cases) {
        const int w = kScreenWidth * c.scale + 2;
        const int h = kScreenHeight * c.scale;
        std::vector<std::uint32_t> screen(static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
                                          kSentinel);
        // The target starts at the region's top-left block. For example, the box at scale 3 starts
        // at row 600, column 300.
        std::uint32_t* start = screen.data() +
                               static_cast<std::ptrdiff_t>(c.region.top) * c.scale * w +
                               c.region.left * c.scale;
        ConvertPageRect(page.data(), lookup, c.region, c.scale, start, w * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int px = x / c.scale;
                const int py = y / c.scale;
                // x below kScreenWidth * scale excludes the two spare pixels at the end of each
                // row, which must keep the sentinel.
                const bool inside = x < kScreenWidth * c.scale && px >= c.region.left &&
                                    px < c.region.right && py >= c.region.top &&
                                    py < c.region.bottom;
                const std::uint32_t expected =
                    inside ? lookup[page[static_cast<std::size_t>(py * kScreenWidth + px)]]
                           : kSentinel;
                ASSERT_EQ(screen[static_cast<std::size_t>(y * w + x)], expected)
                    << c.name << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
