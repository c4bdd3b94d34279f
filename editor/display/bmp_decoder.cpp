// BMP decoding with every header field checked before it is used.
#include "editor/display/bmp_decoder.h"

#include <cstddef>

namespace {

// The file header is 14 bytes, with the pixel offset at byte 10. The information header follows at
// byte 14, so the absolute offsets read below (18 width, 22 height, 26 planes, 28 bits, 30
// compression, 46 used colours) fall inside its first 40 bytes.
constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kMinInfoHeaderBytes = 40;   // BITMAPINFOHEADER; V4/V5 headers are longer
constexpr std::uint32_t kMaxInfoHeaderBytes = 124;  // BITMAPV5HEADER

// Little-endian read of four bytes. The caller must already have checked that at + 3 is inside the
// span; ReadHeaders's 54-byte minimum covers every fixed offset up to 49.
std::uint32_t ReadU32(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8 |
           static_cast<std::uint32_t>(d[at + 2]) << 16 |
           static_cast<std::uint32_t>(d[at + 3]) << 24;
}
std::uint16_t ReadU16(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::uint16_t>(d[at] | d[at + 1] << 8);
}

struct BmpHeaders {
    std::uint32_t pixelOffset;
    std::uint32_t infoSize;
    std::int32_t width;
    std::int32_t height;  // negative: rows stored top down
    std::uint16_t bitCount;
    std::uint32_t colourCount;  // entries of the colour table
};

// Fills `h` from the two headers and refuses anything outside 1, 4 or 8 bits, one plane, no
// compression and a 40 to 124 byte information header. The size check comes first so every fixed
// read stays inside the file. Width and height are left unchecked here because only DecodeBmp uses
// them.
bool ReadHeaders(std::span<const std::uint8_t> file, BmpHeaders& h) {
    if (file.size() < kFileHeaderBytes + kMinInfoHeaderBytes) return false;
    if (file[0] != 'B' || file[1] != 'M') return false;
    h.pixelOffset = ReadU32(file, 10);
    h.infoSize = ReadU32(file, 14);
    if (h.infoSize < kMinInfoHeaderBytes || h.infoSize > kMaxInfoHeaderBytes) return false;
    if (kFileHeaderBytes + h.infoSize > file.size()) return false;
    h.width = static_cast<std::int32_t>(ReadU32(file, 18));
    h.height = static_cast<std::int32_t>(ReadU32(file, 22));
    const std::uint16_t planes = ReadU16(file, 26);
    h.bitCount = ReadU16(file, 28);
    const std::uint32_t compression = ReadU32(file, 30);
    const std::uint32_t used = ReadU32(file, 46);
    if (planes != 1) return false;
    if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8) return false;
    if (compression != 0) return false;  // only uncompressed rows
    // A used count of 0 means the full table. For example, 4 bits gives 16 entries, and a count
    // above 16 is refused rather than trusted.
    const std::uint32_t maxColours = 1u << h.bitCount;
    if (used > maxColours) return false;
    h.colourCount = used == 0 ? maxColours : used;
    return true;
}

bool TableFits(std::span<const std::uint8_t> file, const BmpHeaders& h) {
    // Computed in 64 bits so a large header plus table cannot wrap. For example, a 40-byte header
    // and 16 colours need 14 + 40 + 64 = 118 bytes.
    const std::uint64_t end = kFileHeaderBytes + std::uint64_t{h.infoSize} + 4ull * h.colourCount;
    return end <= file.size();
}

// Requires TableFits to have passed. The loop reads 4 bytes per entry and drops the reserved
// fourth.
std::vector<BmpColour> ReadTable(std::span<const std::uint8_t> file, const BmpHeaders& h) {
    std::vector<BmpColour> colours(h.colourCount);
    std::size_t at = kFileHeaderBytes + h.infoSize;
    for (auto& c : colours) {  // stored blue, green, red, reserved
        c = BmpColour{file[at + 2], file[at + 1], file[at]};
        at += 4;
    }
    return colours;
}

}  // namespace

bool ReadBmpColourTable(std::span<const std::uint8_t> file, std::vector<BmpColour>& out) {
    BmpHeaders h{};
    if (!ReadHeaders(file, h) || !TableFits(file, h)) return false;
    out = ReadTable(file, h);
    return true;
}

bool DecodeBmp(std::span<const std::uint8_t> file, DecodedBitmap& out) {
    BmpHeaders h{};
    if (!ReadHeaders(file, h) || !TableFits(file, h)) return false;
    // Width must be positive, height nonzero, and both at most kMaxBitmapSide; the sign of height
    // only picks the row order.
    if (h.width <= 0 || h.width > kMaxBitmapSide) return false;
    if (h.height == 0 || h.height < -kMaxBitmapSide || h.height > kMaxBitmapSide) return false;
    const bool topDown = h.height < 0;
    const int width = h.width;
    const int height = topDown ? -h.height : h.height;
    // Rows are padded to whole 32-bit words. For example, width 13 at 4 bits is 52 bits, (52 + 31)
    // / 32 = 2 words, so the stride is 8 bytes.
    const std::uint64_t stride =
        ((std::uint64_t{static_cast<std::uint32_t>(width)} * h.bitCount + 31) / 32) * 4;
    const std::uint64_t pixelEnd =
        std::uint64_t{h.pixelOffset} + stride * static_cast<std::uint64_t>(height);
    // The pixels may not start inside the headers or table region, and the last row must end
    // within the file. The 64-bit sums keep a huge offset from wrapping past this check.
    if (h.pixelOffset < kFileHeaderBytes + h.infoSize || pixelEnd > file.size()) return false;

    DecodedBitmap result;
    result.width = width;
    result.height = height;
    result.bitCount = h.bitCount;
    result.colours = ReadTable(file, h);
    result.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Pixels are packed from the high bits down. At 4 bits, x = 2 reads byte 1 with shift 8 - 4 *
    // 1 = 4, and x = 3 reads the same byte with shift 0.
    const int perByte = 8 / h.bitCount;
    const unsigned mask = (1u << h.bitCount) - 1u;
    for (int row = 0; row < height; ++row) {
        // A bottom-up file stores the last row first. With height 5, output row 0 reads file row
        // 4.
        const int fileRow = topDown ? row : height - 1 - row;
        const std::size_t base =
            h.pixelOffset + static_cast<std::size_t>(stride) * static_cast<std::size_t>(fileRow);
        std::uint8_t* dst =
            &result.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width)];
        for (int x = 0; x < width; ++x) {
            const std::uint8_t byte = file[base + static_cast<std::size_t>(x / perByte)];
            const int shift = 8 - h.bitCount * (x % perByte + 1);
            std::uint8_t index = static_cast<std::uint8_t>((byte >> shift) & mask);
            // The table always has at least one entry (a used count of 0 means full), so mapping a
            // stray index to 0 keeps every pixel a valid index into colours.
            if (index >= result.colours.size()) index = 0;
            dst[x] = index;
        }
    }
    out = std::move(result);
    return true;
}

std::uint8_t NearestPaletteIndex(const BmpColour& colour,
                                 const std::array<PaletteEntry, 256>& palette) {
    // Black short-circuits to 0 and the search starts at 1. The strict < keeps the lowest index on
    // ties, and an exact match stops the search. The largest distance, 3 * 255 * 255 = 195075,
    // fits in 32 bits.
    if (colour.red == 0 && colour.green == 0 && colour.blue == 0) return 0;
    int best = 1;
    std::int32_t bestDistance = INT32_MAX;
    for (int i = 1; i < 256; ++i) {
        const PaletteEntry& p = palette[static_cast<std::size_t>(i)];
        const std::int32_t dr = p.red - colour.red;
        const std::int32_t dg = p.green - colour.green;
        const std::int32_t db = p.blue - colour.blue;
        const std::int32_t distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
            if (distance == 0) break;
        }
    }
    return static_cast<std::uint8_t>(best);
}
