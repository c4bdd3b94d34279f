// Unclipped rectangle copies, with and without the transparent index 0.
#include "editor/display/surface_copy.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// One row of a keyed copy, eight pixels at a time: the editor redraws its whole screen
// every frame, and a byte-by-byte select made most of an idle frame's cost.
void CopyKeyedRow(std::uint8_t* dst, const std::uint8_t* src, std::size_t count) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t s = 0;
        std::memcpy(&s, src + i, 8);
        if (s == 0) continue;
        // Bit 7 of each byte: set where the source pixel is not 0.
        const std::uint64_t opaque = (((s & kLow7) + kLow7) | s) & ~kLow7;
        if (opaque == ~kLow7) {
            std::memcpy(dst + i, &s, 8);
            continue;
        }
        const std::uint64_t mask = (opaque >> 7) * 0xFF;
        std::uint64_t d = 0;
        std::memcpy(&d, dst + i, 8);
        d = (s & mask) | (d & ~mask);
        std::memcpy(dst + i, &d, 8);
    }
    for (; i < count; ++i) {
        if (src[i] != 0) dst[i] = src[i];
    }
}

}  // namespace

bool CellInside(const Cell& cell, int width, int height) {
    return cell.left >= 0 && cell.top >= 0 && cell.right > cell.left && cell.bottom > cell.top &&
           cell.right <= width && cell.bottom <= height;
}

bool CopyCell(const IndexBuffer& source, const Cell& cell, const IndexBuffer& target, int x, int y,
              bool keyed) {
    if (source.pixels == nullptr || target.pixels == nullptr) return false;
    if (!CellInside(cell, source.width, source.height)) return false;
    const std::int64_t w = CellWidth(cell);
    const std::int64_t h = CellHeight(cell);
    if (x < 0 || y < 0 || std::int64_t{x} + w > target.width ||
        std::int64_t{y} + h > target.height) {
        return false;
    }
    const auto cw = static_cast<std::size_t>(w);
    const auto ch = static_cast<std::size_t>(h);
    const auto sw = static_cast<std::size_t>(source.width);
    const auto tw = static_cast<std::size_t>(target.width);
    const std::uint8_t* src = source.pixels + static_cast<std::size_t>(cell.top) * sw +
                              static_cast<std::size_t>(cell.left);
    std::vector<std::uint8_t> copy;
    if (source.pixels == target.pixels) {  // overlapping copy within one surface
        copy.resize(cw * ch);
        for (std::size_t r = 0; r < ch; ++r) std::memcpy(&copy[r * cw], src + r * sw, cw);
        src = copy.data();
    }
    const std::size_t srcStride = copy.empty() ? sw : cw;
    std::uint8_t* dst =
        target.pixels + static_cast<std::size_t>(y) * tw + static_cast<std::size_t>(x);
    for (std::size_t r = 0; r < ch; ++r, src += srcStride, dst += tw) {
        if (keyed) {
            CopyKeyedRow(dst, src, cw);
        } else {
            std::memcpy(dst, src, cw);
        }
    }
    return true;
}
