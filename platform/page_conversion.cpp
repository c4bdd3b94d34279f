// Palette lookup and whole-factor scaling of the page, row by row.
#include "platform/page_conversion.h"

#include <cstddef>
#include <cstring>

// palette256 must hold at least 256 entries. Each channel is shifted to its place and the opaque
// bits are ORed in: red 0x12, green 0x34, blue 0x56 with kArgb8888Layout gives 0xFF123456.
ColourLookup MakeColourLookup(const PaletteEntry* palette256, const PixelLayout& layout) {
    ColourLookup lookup{};
    for (std::size_t i = 0; i < lookup.size(); ++i) {
        const PaletteEntry& c = palette256[i];
        lookup[i] = layout.opaqueBits | (std::uint32_t{c.red} << layout.redShift) |
                    (std::uint32_t{c.green} << layout.greenShift) |
                    (std::uint32_t{c.blue} << layout.blueShift);
    }
    return lookup;
}

void ConvertPageRect(const std::uint8_t* page, const ColourLookup& lookup, const PageRect& region,
                     int scale, void* target, int targetPitch) {
    // An empty region or a scale below 1 writes nothing at all.
    if (region.Empty() || scale < 1) return;
    const auto pitch = static_cast<std::ptrdiff_t>(targetPitch);
    const int width = region.right - region.left;
    // Bytes in one target row of the region: width * scale pixels of 4 bytes each. For example, 33
    // pixels at scale 3 is 396 bytes.
    const auto rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(scale) * 4;
    auto* base = static_cast<std::uint8_t*>(target);
    for (int y = region.top; y < region.bottom; ++y) {
        const std::uint8_t* src =
            page + static_cast<std::ptrdiff_t>(y) * kScreenWidth + region.left;
        // Each page row takes scale target rows, so with scale 3 and region.top 200, page row 202
        // starts 6 pitches below target.
        std::uint8_t* first = base + static_cast<std::ptrdiff_t>(y - region.top) * scale * pitch;
        auto* out = reinterpret_cast<std::uint32_t*>(first);
        if (scale == 1) {
            for (int x = 0; x < width; ++x) out[x] = lookup[src[x]];
        } else {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t colour = lookup[src[x]];
                for (int k = 0; k < scale; ++k) *out++ = colour;
            }
            // The other rows of the blocks are copies of the first.
            for (int r = 1; r < scale; ++r) std::memcpy(first + r * pitch, first, rowBytes);
        }
    }
}
