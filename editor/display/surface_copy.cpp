// Unclipped rectangle copies, with and without the transparent index 0.
#include "editor/display/surface_copy.h"

#include <cstddef>
#include <cstring>
#include <vector>

bool CellInside(const Cell& cell, int width, int height) {
    return cell.left >= 0 && cell.top >= 0 && cell.right > cell.left && cell.bottom > cell.top &&
           cell.right <= width && cell.bottom <= height;
}

bool CopyCell(const IndexBuffer& source, const Cell& cell, const IndexBuffer& target, int x,
              int y, bool keyed) {
    if (source.pixels == nullptr || target.pixels == nullptr) return false;
    if (!CellInside(cell, source.width, source.height)) return false;
    const std::int64_t w = CellWidth(cell);
    const std::int64_t h = CellHeight(cell);
    if (x < 0 || y < 0 || std::int64_t{x} + w > target.width || std::int64_t{y} + h > target.height) {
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
    std::uint8_t* dst = target.pixels + static_cast<std::size_t>(y) * tw + static_cast<std::size_t>(x);
    for (std::size_t r = 0; r < ch; ++r, src += srcStride, dst += tw) {
        if (!keyed) {
            std::memcpy(dst, src, cw);
            continue;
        }
        // Branch-free select so the compiler can vectorise the keyed copy.
        for (std::size_t i = 0; i < cw; ++i) {
            const std::uint8_t s = src[i];
            dst[i] = s != 0 ? s : dst[i];
        }
    }
    return true;
}
