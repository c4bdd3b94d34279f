// Encoders for the files the generator writes: Windows BMP (1, 4, 8 and 24 bits) and PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/artgen/canvas.h"
#include "tools/artgen/palette.h"

namespace artgen {

using Bytes = std::vector<std::uint8_t>;

// Indexed BMP. For 1 and 4 bits the colour table holds black (transparent) first, then the palette
// colours the picture uses in palette order; 8 bits carry the whole display palette.
// Throws when the picture uses more colours than the depth allows.
Bytes EncodeIndexedBmp(const Canvas& picture, int bitsPerPixel);

// True-colour pictures (icons): one Rgb per pixel, top row first.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    std::vector<std::uint8_t> alpha;  // 255 opaque, 0 clear; same size as pixels
};
RgbImage ToRgb(const Canvas& picture, int scale = 1);  // index 0 becomes clear
// 32 bits per pixel, blue-green-red-alpha: SDL's loader keeps the alpha, so window icons get clear
// corners.
Bytes Encode32BitBmp(const RgbImage& image);
Bytes EncodePng(const RgbImage& image);  // RGBA, through the shared PNG writer

void WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace artgen
