#include "editor/display/page_changes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Dot {
    int x, y;
};

struct ChangeCase {
    const char* name;
    int width, height;
    std::vector<Dot> changed;
    PageRect expected;
};

// Odd shapes and changes at the very first and last bytes, so a scan that reads one
// byte too far or stops one too early shows (run under AddressSanitizer as well).
TEST(ChangedRect, BoundsEveryChangedPixelAndNothingMore) {
    const ChangeCase cases[] = {
        {"identical", 640, 480, {}, PageRect{}},
        {"one pixel", 640, 480, {{100, 200}}, {100, 200, 101, 201}},
        {"first byte", 640, 480, {{0, 0}}, {0, 0, 1, 1}},
        {"last byte", 640, 480, {{639, 479}}, {639, 479, 640, 480}},
        {"corners", 640, 480, {{0, 479}, {639, 0}}, {0, 0, 640, 480}},
        {"left end on a later row", 640, 480, {{300, 10}, {5, 40}, {320, 70}}, {5, 10, 321, 71}},
        {"right end on a middle row", 640, 480, {{50, 10}, {600, 11}, {60, 12}}, {50, 10, 601, 13}},
        {"one column", 1, 1000, {{0, 999}}, {0, 999, 1, 1000}},
        {"one row", 1000, 1, {{0, 0}, {998, 0}}, {0, 0, 999, 1}},
        {"small", 5, 7, {{4, 3}, {1, 6}}, {1, 3, 5, 7}},
    };
    for (const ChangeCase& c : cases) {
        const auto size = static_cast<std::size_t>(c.width * c.height);
        // Exactly sized heap blocks: a read past either page is caught by the sanitizer.
        std::vector<std::uint8_t> before(size, 7);
        std::vector<std::uint8_t> after(before);
        for (const Dot& d : c.changed) after[static_cast<std::size_t>(d.y * c.width + d.x)] = 8;
        const PageRect r = ChangedRect(before.data(), after.data(), c.width, c.height);
        EXPECT_EQ(r.Empty(), c.changed.empty()) << c.name;
        if (c.changed.empty()) continue;
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
    }
}

}  // namespace
