// Palette PNG writer and reader: checksums, round trips, broken files, and a check
// against an independent decoder when ImageMagick is installed.
#include "editor/display/png_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

// Views the characters as bytes without copying, so the string must outlive the span; the tests
// pass literals.
std::span<const std::uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Pixel values depend on the row as well as the index (width 5, i = 5 gives 155 + 1 = 156), and
// the 256 palette entries are all different, so swapped rows or entries show up as mismatches.
IndexedImage Pattern(int width, int height) {
    IndexedImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width * height));
    for (int i = 0; i < width * height; ++i) {
        image.pixels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * 31 + i / width) & 255);
    }
    for (int i = 0; i < 256; ++i) {
        image.palette[static_cast<std::size_t>(i)] =
            PaletteEntry{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                         static_cast<std::uint8_t>((i * 5) & 255), 0};
    }
    return image;
}

TEST(PngImageTest, KnownChecksums) {
    // The CRC of "IEND" equals that of an empty IEND chunk. "123456789" and "Wikipedia" have
    // widely published CRC-32 and Adler-32 values.
    EXPECT_EQ(PngCrc32(Bytes("IEND")), 0xAE426082u);
    EXPECT_EQ(PngCrc32(Bytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(Adler32(Bytes("Wikipedia")), 0x11E60398u);
    EXPECT_EQ(Adler32({}), 1u);
}

TEST(PngImageTest, RoundTripOfOddAndMultiBlockSizes) {
    // 1x1000 tests many one-pixel rows; 300x300 (90300 raw bytes) needs two stored blocks and
    // 640x480 five.
    for (auto [w, h] : {std::pair{1, 1}, {5, 7}, {1, 1000}, {300, 300}, {640, 480}}) {
        const IndexedImage image = Pattern(w, h);
        const std::vector<std::uint8_t> file = EncodePalettedPng(image);
        IndexedImage back;
        std::string error;
        ASSERT_TRUE(DecodePalettedPng(file, back, error)) << w << "x" << h << ": " << error;
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        EXPECT_EQ(back.pixels, image.pixels);
        for (int i = 0; i < 256; ++i) {
            EXPECT_EQ(back.palette[i].red, image.palette[i].red);
            EXPECT_EQ(back.palette[i].green, image.palette[i].green);
            EXPECT_EQ(back.palette[i].blue, image.palette[i].blue);
        }
    }
}

TEST(PngImageTest, BrokenFilesAreRefused) {
    // 20x10 layout: 8 signature bytes, then a 25-byte IHDR chunk ending at byte 33, then PLTE,
    // whose data runs from byte 41 to 808.
    const std::vector<std::uint8_t> good = EncodePalettedPng(Pattern(20, 10));
    IndexedImage out;
    std::string error;

    std::vector<std::uint8_t> flipped = good;
    flipped[60] ^= 0x40;  // inside PLTE: its CRC no longer matches
    EXPECT_FALSE(DecodePalettedPng(flipped, out, error));
    EXPECT_EQ(error, "chunk CRC mismatch");

    // Cuts at 0 and 7 fail the signature check, a cut at 20 leaves IHDR longer than the file, and
    // a cut one byte short leaves IEND incomplete.
    for (std::size_t cut : {std::size_t{0}, std::size_t{7}, std::size_t{20}, good.size() - 1}) {
        std::vector<std::uint8_t> shortFile(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(DecodePalettedPng(shortFile, out, error)) << "cut at " << cut;
    }
    // No failed decode assigns out, so the default width 0 survives all of them.
    EXPECT_EQ(out.width, 0);  // untouched on failure
}

// ImageMagick, when present, must read our file as the same colours.
TEST(PngImageTest, ReadableByImageMagick) {
    // command -v through the shell tells whether a convert program is on the PATH.
    if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ImageMagick";
    const IndexedImage image = Pattern(13, 9);
    // The directory name combines the gtest random seed and a stack address, so separate runs are
    // unlikely to share it.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("png_image_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                      "_" + std::to_string(reinterpret_cast<std::uintptr_t>(&image)));
    std::filesystem::create_directories(dir);
    const auto png = dir / "in.png";
    const auto ppm = dir / "out.ppm";
    {
        const std::vector<std::uint8_t> file = EncodePalettedPng(image);
        std::ofstream(png, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    // Asks for binary PPM (P6) at 8 bits per channel, so each pixel comes back as three RGB bytes.
    const std::string command = "convert '" + png.string() + "' -depth 8 'ppm:" + ppm.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    ASSERT_EQ(magic, "P6");
    ASSERT_EQ(w, 13);
    ASSERT_EQ(h, 9);
    ASSERT_EQ(max, 255);
    // PPM pixels are in row order, like the indices, so pixel i must match the palette entry of
    // index i.
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        unsigned char rgb[3];
        in.read(reinterpret_cast<char*>(rgb), 3);
        const PaletteEntry& e = image.palette[image.pixels[i]];
        ASSERT_EQ(rgb[0], e.red) << i;
        ASSERT_EQ(rgb[1], e.green) << i;
        ASSERT_EQ(rgb[2], e.blue) << i;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
