// Palette PNG files of 8-bit index pages: written with stored (uncompressed) deflate
// blocks, and read back when they are in that same form. Used for screenshots and the
// golden screen images.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/display_out.h"

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;            // width x height indices, rows top to bottom
    std::array<PaletteEntry, 256> palette{};     // flags are not stored
};

// CRC-32 as PNG chunks use it (polynomial 0xEDB88320).
std::uint32_t PngCrc32(std::span<const std::uint8_t> bytes);
// Adler-32 of a zlib stream's uncompressed data.
std::uint32_t Adler32(std::span<const std::uint8_t> bytes);

// An 8-bit, colour type 3 PNG of the image with all 256 palette entries.
std::vector<std::uint8_t> EncodePalettedPng(const IndexedImage& image);

// Reads a PNG written by EncodePalettedPng (8-bit palette, no interlace, stored deflate
// blocks, filter 0). False with a reason in `error` for anything else or a broken file.
bool DecodePalettedPng(std::span<const std::uint8_t> file, IndexedImage& out, std::string& error);
