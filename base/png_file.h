// PNG files through libpng: 8-bit palette pictures (the editor's pages, golden screens)
// and RGBA pictures (icons).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct PngColour {
    std::uint8_t red = 0, green = 0, blue = 0;
};

struct PalettedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width x height indices, rows top to bottom
    std::array<PngColour, 256> palette{};
};

struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // red, green, blue, alpha per pixel, rows top to bottom
};

// The file's bytes; empty when the picture's size and data do not agree.
std::vector<std::uint8_t> EncodePng(const PalettedPicture& picture);
std::vector<std::uint8_t> EncodePng(const RgbaPicture& picture);

// An 8-bit palette PNG, indices and palette as stored. False with a reason in `error`
// for a broken file or one of another colour type.
bool DecodePng(std::span<const std::uint8_t> file, PalettedPicture& out, std::string& error);
// Any PNG, converted to RGBA.
bool DecodePng(std::span<const std::uint8_t> file, RgbaPicture& out, std::string& error);

// Writes the bytes to `path`; false when the file cannot be written completely.
bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);
