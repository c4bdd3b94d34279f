/*
 * Turns indexed canvases into BMP bytes at 1, 4 or 8 bits per pixel with a colour table, and turns
 * RGB images with alpha into 32-bit BMP or PNG bytes. Colours come from DisplayPalette, with index
 * 0 as transparent. ToRgb is the bridge from a canvas to the RGB encoders, and WriteFile stores
 * any of the results.
 */
#include "tools/artgen/image_files.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>

#include "base/little_endian.h"
#include "base/png_file.h"

namespace artgen {
namespace {

// File header and BITMAPINFOHEADER for a bottom-up picture.
Bytes BmpHeaders(int w, int h, int bits, std::uint32_t tableEntries, std::uint32_t rowBytes) {
    Bytes b;
    // Pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
    // table entry.
    const std::uint32_t offset = 14 + 40 + 4 * tableEntries;
    const std::uint32_t imageSize = rowBytes * static_cast<std::uint32_t>(h);
    b.push_back('B');
    b.push_back('M');
    AppendLe32(b, offset + imageSize);
    AppendLe32(b, 0);
    AppendLe32(b, offset);
    AppendLe32(b, 40);
    AppendLe32(b, static_cast<std::uint32_t>(w));
    // A positive height marks the rows as stored bottom row first.
    AppendLe32(b, static_cast<std::uint32_t>(h));
    AppendLe16(b, 1);
    AppendLe16(b, static_cast<std::uint32_t>(bits));
    AppendLe32(b, 0);  // BI_RGB
    AppendLe32(b, imageSize);
    AppendLe32(b, 2835);  // 72 dpi
    AppendLe32(b, 2835);
    AppendLe32(b, tableEntries);
    AppendLe32(b, 0);
    return b;
}

// Rows are padded to whole 32-bit words. For example, 80 px at 1 bit gives 111 / 32 = 3 words,
// which is 12 bytes, and 5 px at 4 bits gives 4 bytes.
std::uint32_t RowBytes(int w, int bits) {
    return static_cast<std::uint32_t>(((w * bits + 31) / 32) * 4);
}

}  // namespace

Bytes EncodeIndexedBmp(const Canvas& pic, int bits) {
    if (bits != 1 && bits != 4 && bits != 8)
        throw std::invalid_argument("depth must be 1, 4 or 8 bits");
    const Palette& pal = DisplayPalette();
    std::vector<std::uint8_t> table;  // palette indices, table position = pixel value
    std::array<int, 256> slot{};
    // At 8 bits the table is the whole palette and pixel values are written unchanged.
    if (bits == 8) {
        for (int i = 0; i < 256; ++i) {
            table.push_back(static_cast<std::uint8_t>(i));
            slot[static_cast<std::size_t>(i)] = i;
        }
    } else {
        // Below 8 bits the table is packed: palette index 0 always takes slot 0, followed by each
        // used index in ascending order. With 4 bits a picture may use at most 15 colours besides
        // 0, and the table is padded to 16 entries with index 0.
        std::array<bool, 256> used{};
        for (std::uint8_t p : pic.pixels) used[p] = true;
        table.push_back(0);
        for (int i = 1; i < 256; ++i)
            if (used[static_cast<std::size_t>(i)]) {
                slot[static_cast<std::size_t>(i)] = static_cast<int>(table.size());
                table.push_back(static_cast<std::uint8_t>(i));
            }
        const std::size_t limit = std::size_t{1} << bits;
        if (table.size() > limit)
            throw std::runtime_error("picture uses " + std::to_string(table.size()) +
                                     " colours, more than its depth allows");
        while (table.size() < limit) table.push_back(0);
    }
    const std::uint32_t rowBytes = RowBytes(pic.width, bits);
    Bytes b =
        BmpHeaders(pic.width, pic.height, bits, static_cast<std::uint32_t>(table.size()), rowBytes);
    for (std::uint8_t idx : table) {
        b.push_back(pal[idx].b);
        b.push_back(pal[idx].g);
        b.push_back(pal[idx].r);
        b.push_back(0);
    }
    for (int y = pic.height - 1; y >= 0; --y) {
        Bytes row(rowBytes, 0);
        for (int x = 0; x < pic.width; ++x) {
            const auto v = static_cast<std::uint8_t>(slot[pic.At(x, y)]);
            if (bits == 8) {
                row[static_cast<std::size_t>(x)] = v;
            } else if (bits == 4) {
                // At 4 bits an even x fills the high nibble and an odd x the low nibble. At 1 bit
                // the leftmost pixel goes in the top bit.
                row[static_cast<std::size_t>(x / 2)] |=
                    static_cast<std::uint8_t>(x % 2 ? v : v << 4);
            } else {
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(v << (7 - x % 8));
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// Scales by nearest neighbour. Index 0 becomes alpha 0, and every other index becomes alpha 255.
RgbImage ToRgb(const Canvas& pic, int scale) {
    RgbImage img;
    img.width = pic.width * scale;
    img.height = pic.height * scale;
    const Palette& pal = DisplayPalette();
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            std::uint8_t p = pic.At(x / scale, y / scale);
            img.pixels.push_back(pal[p]);
            img.alpha.push_back(p ? 255 : 0);
        }
    return img;
}

Bytes Encode32BitBmp(const RgbImage& img) {
    const std::uint32_t rowBytes = RowBytes(img.width, 32);
    Bytes b = BmpHeaders(img.width, img.height, 32, 0, rowBytes);
    for (int y = img.height - 1; y >= 0; --y)
        for (int x = 0; x < img.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * img.width + x);
            // Transparent pixels are written black. Each pixel is written as blue, green, red,
            // alpha, bottom row first.
            const Rgb c = img.alpha[i] ? img.pixels[i] : Rgb{0, 0, 0};
            b.insert(b.end(), {c.b, c.g, c.r, img.alpha[i]});
        }
    return b;
}

Bytes EncodePng(const RgbImage& img) {
    RgbaPicture picture{img.width, img.height, {}};
    picture.rgba.reserve(img.pixels.size() * 4);
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        picture.rgba.insert(picture.rgba.end(),
                            {img.pixels[i].r, img.pixels[i].g, img.pixels[i].b, img.alpha[i]});
    }
    Bytes png = ::EncodePng(picture);
    // An empty result from ::EncodePng is treated as failure.
    if (png.empty()) throw std::runtime_error("cannot encode a PNG picture");
    return png;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot write " + path);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    // The stream is checked again after writing, so a failed write is reported.
    if (!f) throw std::runtime_error("write failed: " + path);
}

}  // namespace artgen
