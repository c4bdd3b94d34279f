// The 8-bit page to 32-bit screen pixels: every index through a 256-entry colour lookup,
// every page pixel as a scale x scale block, in one pass. The display runs it for each
// changed frame and the editor benchmark times it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/display_out.h"

// Where the 8-bit channels sit in a 32-bit pixel, and bits every pixel carries (alpha).
struct PixelLayout {
    int redShift, greenShift, blueShift;
    std::uint32_t opaqueBits;
};

inline constexpr PixelLayout kArgb8888Layout{16, 8, 0, 0xFF000000u};

using ColourLookup = std::array<std::uint32_t, 256>;

ColourLookup MakeColourLookup(const PaletteEntry* palette256, const PixelLayout& layout);

// Converts `region` of the page (kScreenWidth x kScreenHeight indices; the region must lie
// within it) into 32-bit pixels at `target`, where the block of the region's top-left
// pixel begins; rows are `targetPitch` bytes apart. Nothing outside the region's blocks
// is touched.
void ConvertPageRect(const std::uint8_t* page, const ColourLookup& lookup, const PageRect& region,
                     int scale, void* target, int targetPitch);
