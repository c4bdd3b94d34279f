// PNG files through libpng: exact palette round trips, RGBA pictures, broken files.
#include "base/png_file.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Each index mixes the pixel number with its row, giving (i * 31 + i / width) & 255. For width 5
// and i = 7 that is (217 + 1) & 255 = 218. The palette's red channel equals the entry number, so
// every entry differs and a reordered palette would be caught.
PalettedPicture Pattern(int width, int height) {
    PalettedPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width * height));
    for (int i = 0; i < width * height; ++i) {
        picture.pixels[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>((i * 31 + i / width) & 255);
    }
    for (int i = 0; i < 256; ++i) {
        picture.palette[static_cast<std::size_t>(i)] =
            PngColour{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                      static_cast<std::uint8_t>((i * 5) & 255)};
    }
    return picture;
}

// Compares all 256 entries channel by channel.
bool SamePalette(const PalettedPicture& a, const PalettedPicture& b) {
    for (std::size_t i = 0; i < 256; ++i) {
        const PngColour& x = a.palette[i];
        const PngColour& y = b.palette[i];
        if (x.red != y.red || x.green != y.green || x.blue != y.blue) return false;
    }
    return true;
}

TEST(PngFile, PalettedRoundTripKeepsIndicesAndPalette) {
    // The sizes include a single pixel, a 1 x 1000 column and a full 640 x 480 screen.
    for (auto [w, h] : {std::pair{1, 1}, {5, 7}, {1, 1000}, {300, 300}, {640, 480}}) {
        const PalettedPicture picture = Pattern(w, h);
        const std::vector<std::uint8_t> file = EncodePng(picture);
        PalettedPicture back;
        std::string error;
        ASSERT_TRUE(DecodePng(file, back, error)) << w << "x" << h << ": " << error;
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        EXPECT_EQ(back.pixels, picture.pixels);
        EXPECT_TRUE(SamePalette(back, picture));
    }
}

// Read through libpng's colour conversion, the palette file shows the palette's colours.
TEST(PngFile, PalettedFileReadAsRgbaShowsThePaletteColours) {
    const PalettedPicture picture = Pattern(13, 9);
    RgbaPicture rgba;
    std::string error;
    ASSERT_TRUE(DecodePng(EncodePng(picture), rgba, error)) << error;
    ASSERT_EQ(rgba.rgba.size(), 13u * 9u * 4u);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const PngColour& c = picture.palette[picture.pixels[i]];
        ASSERT_EQ(rgba.rgba[4 * i], c.red) << i;
        ASSERT_EQ(rgba.rgba[4 * i + 1], c.green) << i;
        ASSERT_EQ(rgba.rgba[4 * i + 2], c.blue) << i;
        // The palette has no transparency, so every pixel is expected to come back fully opaque.
        ASSERT_EQ(rgba.rgba[4 * i + 3], 255) << i;
    }
}

TEST(PngFile, RgbaRoundTripKeepsAlpha) {
    RgbaPicture picture{3, 2, {}};
    for (int i = 0; i < 6; ++i) {
        // Alpha alternates between 255 and 0, so a decoder that dropped or flattened alpha would
        // fail.
        picture.rgba.insert(picture.rgba.end(), {static_cast<std::uint8_t>(40 * i), 7, 200,
                                                 static_cast<std::uint8_t>(i % 2 ? 0 : 255)});
    }
    RgbaPicture back;
    std::string error;
    ASSERT_TRUE(DecodePng(EncodePng(picture), back, error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, picture.rgba);
    // Not a palette file: the palette reader refuses it rather than quantise it.
    PalettedPicture paletted;
    // The RGBA file has no colour map, which the palette reader's format check rejects.
    EXPECT_FALSE(DecodePng(EncodePng(picture), paletted, error));
}

TEST(PngFile, BrokenFilesAndMismatchedPicturesAreRefused) {
    const std::vector<std::uint8_t> good = EncodePng(Pattern(20, 10));
    PalettedPicture out;
    std::string error;
    // The cuts are: nothing at all, inside the 8-byte signature, inside the header chunk, and
    // halfway through the data.
    for (std::size_t cut : {std::size_t{0}, std::size_t{7}, std::size_t{20}, good.size() / 2}) {
        const std::vector<std::uint8_t> shortFile(good.begin(),
                                                  good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(DecodePng(shortFile, out, error)) << "cut at " << cut;
        EXPECT_FALSE(error.empty());
    }
    std::vector<std::uint8_t> flipped = good;
    // Byte 20 is the first byte of IHDR's height, after 8 signature bytes plus 4 each for length,
    // type and width.
    flipped[20] ^= 0x40;  // inside IHDR: its CRC no longer matches
    EXPECT_FALSE(DecodePng(flipped, out, error));
    // Every earlier decode into `out` failed, so its width is still the default 0.
    EXPECT_EQ(out.width, 0);  // untouched on failure

    PalettedPicture tooFew = Pattern(4, 4);
    tooFew.pixels.pop_back();
    // Fifteen pixels for a 4 x 4 picture do not match the stated size, so nothing is encoded.
    EXPECT_TRUE(EncodePng(tooFew).empty());
    // Sides of 0 fail SizeOk before any buffer check.
    EXPECT_TRUE(EncodePng(RgbaPicture{0, 0, {}}).empty());
}

}  // namespace
