/*
 * Checks that CopyCell copies the whole cell or nothing, using buffers that border inaccessible
 * pages so that a read or write one byte outside a buffer crashes the test instead of passing. A
 * table of placements runs both keyed and unkeyed, and with the guards swapped between source and
 * target, then compares every target pixel against what a whole copy or no copy would leave.
 * Separate tests cover keyed rows whose zero and non-zero runs fall across the eight-pixel groups
 * at each destination offset, an overlapping copy within one buffer, and null pixel pointers.
 */
#include "editor/display/surface_copy.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

// A buffer placed right against an inaccessible page (after its end, or before its
// start), so a copy that strays by one byte crashes instead of passing.
class GuardedBuffer {
  public:
    // Maps the data pages plus one guard page at each end. For example, 16 x 16 is 256 bytes, so
    // with 4096-byte pages dataPages is 2 and total_ is 4 pages; the first and last of those
    // become inaccessible.
    GuardedBuffer(int width, int height, bool guardAfter) : width_(width), height_(height) {
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t bytes =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        const std::size_t dataPages = (bytes + page - 1) / page + 1;
        total_ = (dataPages + 2) * page;
        void* mem =
            mmap(nullptr, total_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(mem, MAP_FAILED);
        base_ = static_cast<std::uint8_t*>(mem);
        mprotect(base_, page, PROT_NONE);
        mprotect(base_ + total_ - page, page, PROT_NONE);
        // With guardAfter, the last pixel is the byte just before the end guard. Otherwise the
        // first pixel is the byte just after the start guard, and the spare room lies after the
        // data.
        pixels_ = guardAfter ? base_ + total_ - page - bytes : base_ + page;
    }
    ~GuardedBuffer() { munmap(base_, total_); }
    // Copying is deleted because the destructor unmaps the region, and a copy would unmap it a
    // second time.
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;
    IndexBuffer View() const { return IndexBuffer{pixels_, width_, height_}; }
    // Row-major index into the packed pixels with no bounds check, so only the guard pages catch a
    // bad coordinate.
    std::uint8_t& At(int x, int y) { return pixels_[y * width_ + x]; }

  private:
    std::uint8_t* base_ = nullptr;
    std::uint8_t* pixels_ = nullptr;
    std::size_t total_ = 0;
    int width_;
    int height_;
};

// drawn is the result CopyCell must return. When it is false, every target pixel must still hold
// kTargetFill.
struct CopyCase {
    const char* what;
    int sourceW, sourceH;
    Cell cell;
    int targetW, targetH;
    int x, y;
    bool drawn;
};

// Source pixel (x, y): 0 on a checkerboard, otherwise a recognisable non-zero value.
std::uint8_t SourcePixel(int x, int y) {
    // Zero wherever x + y is a multiple of 3, so keyed copies meet transparent pixels in every
    // row. Otherwise the value is 1 to 250; for example, (1, 0) gives 1 + 31 = 32.
    return ((x + y) % 3 == 0) ? 0 : static_cast<std::uint8_t>(1 + (x * 31 + y * 17) % 250);
}
constexpr std::uint8_t kTargetFill = 0xEE;

class CopyTable : public ::testing::TestWithParam<std::tuple<CopyCase, bool, bool>> {};

TEST_P(CopyTable, DrawsTheWholeCellOrNothing) {
    const auto& [c, keyed, guardAfter] = GetParam();
    GuardedBuffer source(c.sourceW, c.sourceH, guardAfter);
    // Source and target get opposite guards, and the Bool axis swaps them, so each buffer is
    // checked for straying past both its start and its end.
    GuardedBuffer target(c.targetW, c.targetH, !guardAfter);
    for (int y = 0; y < c.sourceH; ++y)
        for (int x = 0; x < c.sourceW; ++x) source.At(x, y) = SourcePixel(x, y);
    for (int y = 0; y < c.targetH; ++y)
        for (int x = 0; x < c.targetW; ++x) target.At(x, y) = kTargetFill;

    EXPECT_EQ(CopyCell(source.View(), c.cell, target.View(), c.x, c.y, keyed), c.drawn) << c.what;

    for (int y = 0; y < c.targetH; ++y) {
        for (int x = 0; x < c.targetW; ++x) {
            const int sx = c.cell.left + x - c.x;
            const int sy = c.cell.top + y - c.y;
            // drawn is tested first so the position sums are never evaluated when nothing is
            // drawn. In the huge-position case, c.x + CellWidth would overflow int.
            const bool inside = c.drawn && x >= c.x && y >= c.y && x < c.x + CellWidth(c.cell) &&
                                y < c.y + CellHeight(c.cell);
            std::uint8_t expected = kTargetFill;
            if (inside) {
                const std::uint8_t s = SourcePixel(sx, sy);
                expected = (keyed && s == 0) ? kTargetFill : s;
            }
            ASSERT_EQ(target.At(x, y), expected) << c.what << " at " << x << "," << y;
        }
    }
}

// The edge cases come in pairs. An 8 x 8 cell at (12, 4) in a 20 x 12 target fills exactly to 12 +
// 8 = 20 and 4 + 8 = 12 and must draw, while one pixel further in any direction must not. The huge
// cases would wrap if the bounds were summed in int.
const CopyCase kCopyCases[] = {
    {"inside", 16, 16, {2, 3, 10, 9}, 20, 20, 5, 4, true},
    {"whole source into corner", 5, 7, {0, 0, 5, 7}, 5, 7, 0, 0, true},
    {"touching right and bottom edges", 8, 8, {0, 0, 8, 8}, 20, 12, 12, 4, true},
    {"1 px over right edge", 8, 8, {0, 0, 8, 8}, 20, 12, 13, 4, false},
    {"1 px over bottom edge", 8, 8, {0, 0, 8, 8}, 20, 12, 12, 5, false},
    {"1 px over left edge", 8, 8, {0, 0, 8, 8}, 20, 12, -1, 0, false},
    {"1 px over top edge", 8, 8, {0, 0, 8, 8}, 20, 12, 0, -1, false},
    {"cell 1 px past source right", 8, 8, {1, 0, 9, 8}, 20, 20, 0, 0, false},
    {"cell 1 px past source bottom", 8, 8, {0, 1, 8, 9}, 20, 20, 0, 0, false},
    {"cell starts left of source", 8, 8, {-1, 0, 4, 4}, 20, 20, 0, 0, false},
    {"cell starts above source", 8, 8, {0, -1, 4, 4}, 20, 20, 0, 0, false},
    {"empty cell, zero width", 8, 8, {3, 0, 3, 8}, 20, 20, 0, 0, false},
    {"empty cell, zero height", 8, 8, {0, 5, 8, 5}, 20, 20, 0, 0, false},
    {"inverted cell", 8, 8, {6, 6, 2, 2}, 20, 20, 0, 0, false},
    {"1 x 1000 column", 1, 1000, {0, 0, 1, 1000}, 3, 1000, 2, 0, true},
    {"1000 x 1 row", 1000, 1, {0, 0, 1000, 1}, 1000, 2, 0, 1, true},
    {"5 x 7 odd sizes", 5, 7, {1, 2, 4, 7}, 7, 5, 4, 0, true},
    {"huge position", 8, 8, {0, 0, 8, 8}, 20, 20, 2147483600, 0, false},
    {"huge cell", 8, 8, {0, 0, 2147483647, 8}, 20, 20, 0, 0, false},
};

// Each case runs keyed and unkeyed with each guard placement, giving 19 x 2 x 2 = 76 tests.
INSTANTIATE_TEST_SUITE_P(Cases, CopyTable,
                         ::testing::Combine(::testing::ValuesIn(kCopyCases), ::testing::Bool(),
                                            ::testing::Bool()));

// Runs of transparent and of opaque pixels, longer and shorter than the eight a keyed
// copy handles at once, at every offset within a row.
TEST(CopyCell, KeyedCopyOfRunsKeepsTheTargetUnderEveryZero) {
    // Lengths 17, 18 and 19 leave one to three pixels for the byte-by-byte tail after two groups
    // of eight. The values 128, 255, 0x80 and 0x7F test the non-zero check on the top bit and on
    // the low seven bits separately. The eight-long rows put their one opaque pixel at either end
    // of a single group.
    const std::vector<std::vector<std::uint8_t>> rows = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
        {0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 9},
        {128, 0, 255, 0, 1, 0, 127, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0x7F},
        {0, 0, 0, 0, 0, 0, 0, 200},
        {200, 0, 0, 0, 0, 0, 0, 0},
        {3},
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        const int w = static_cast<int>(row.size());
        for (int offset = 0; offset < 8; ++offset) {
            std::vector<std::uint8_t> source(row);
            // The target is exactly w + offset wide and guarded after its end, so the last written
            // pixel sits against the guard page. The offset also shifts the address where each
            // eight-byte group lands.
            GuardedBuffer target(w + offset, 1, true);
            for (int x = 0; x < w + offset; ++x) target.At(x, 0) = kTargetFill;
            ASSERT_TRUE(CopyCell(IndexBuffer{source.data(), w, 1}, Cell{0, 0, w, 1}, target.View(),
                                 offset, 0, true));
            for (int x = 0; x < w; ++x) {
                const std::uint8_t expected = row[static_cast<std::size_t>(x)] == 0
                                                  ? kTargetFill
                                                  : row[static_cast<std::size_t>(x)];
                ASSERT_EQ(target.At(x + offset, 0), expected)
                    << "row " << r << " offset " << offset << " x " << x;
            }
        }
    }
}

TEST(CopyCell, OverlappingCopyWithinOneBufferReadsTheOldPicture) {
    std::vector<std::uint8_t> pixels(10 * 10);
    for (int i = 0; i < 100; ++i)
        pixels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
    const auto before = pixels;
    IndexBuffer b{pixels.data(), 10, 10};
    // The destination at (2, 2) overlaps the 6 x 6 source area, so rows 2 to 5 would be
    // overwritten before being read unless the old picture is kept. The values i + 1 are distinct
    // and non-zero, so any misplaced pixel shows.
    ASSERT_TRUE(CopyCell(b, Cell{0, 0, 6, 6}, b, 2, 2, false));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(pixels[static_cast<std::size_t>((y + 2) * 10 + x + 2)],
                      before[static_cast<std::size_t>(y * 10 + x)]);
}

// Both calls must return false on the null pointer alone, before the zero sizes are looked at.
TEST(CopyCell, NullBuffersDrawNothing) {
    std::uint8_t px = 9;
    EXPECT_FALSE(CopyCell(IndexBuffer{nullptr, 0, 0}, Cell{0, 0, 1, 1}, IndexBuffer{&px, 1, 1}, 0,
                          0, false));
    EXPECT_FALSE(CopyCell(IndexBuffer{&px, 1, 1}, Cell{0, 0, 1, 1}, IndexBuffer{nullptr, 0, 0}, 0,
                          0, false));
}

}  // namespace
