// Reads 1-, 4- and 8-bit uncompressed BMP files (as embedded in the program) and
// finds the nearest display palette entry for a colour.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/display_out.h"

struct BmpColour {
    std::uint8_t red, green, blue;
};

// A decoded picture: pixel indices into `colours`, rows top to bottom.
struct DecodedBitmap {
    int width = 0;
    int height = 0;
    int bitCount = 0;                  // 1, 4 or 8
    std::vector<BmpColour> colours;    // the file's colour table
    std::vector<std::uint8_t> pixels;  // width x height; an index past the table reads as 0
};

// The largest side accepted; pictures of the editor are far smaller.
constexpr int kMaxBitmapSide = 8192;

// Decodes a whole BMP file. False (and `out` untouched) when any header field is out
// of range or the file is shorter than its headers, colour table or pixels need.
bool DecodeBmp(std::span<const std::uint8_t> file, DecodedBitmap& out);

// Reads only the colour table as the palette loader needs it: the table begins right
// after the information header; its length is the used-colours count, or 2^bitCount
// when that is 0, at most 256. False when the headers are broken or the table is cut.
bool ReadBmpColourTable(std::span<const std::uint8_t> file, std::vector<BmpColour>& out);

// Nearest palette entry to `colour` by squared RGB distance, lowest index on ties.
// Pure black is always entry 0 (the transparent index); any other colour takes the
// nearest of entries 1..255, so only what the artist made black becomes transparent.
std::uint8_t NearestPaletteIndex(const BmpColour& colour,
                                 const std::array<PaletteEntry, 256>& palette);
