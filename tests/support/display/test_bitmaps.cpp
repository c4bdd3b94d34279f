/*
 * Writes a whole BMP file from a TestBmp: file and information headers, the given colour table,
 * then rows whose points are packed bitCount bits each with the leftmost in the high bits,
 * bottom-up unless topDown.
 */
#include "tests/support/display/test_bitmaps.h"

#include "base/little_endian.h"

std::vector<std::uint8_t> MakeBmp(const TestBmp& spec) {
    // Rows are padded to whole 32-bit words: 5 points of 4 bits take 20 bits, so 4 bytes.
    const std::size_t stride =
        ((static_cast<std::size_t>(spec.width) * static_cast<std::size_t>(spec.bitCount) + 31) /
         32) *
        4;
    const std::size_t tableBytes = 4 * spec.colours.size();
    const std::size_t pixelOffset = 14 + 40 + tableBytes;
    // Zeroed, so fields not written stay 0 and the points can be OR-ed in.
    std::vector<std::uint8_t> out(pixelOffset + stride * static_cast<std::size_t>(spec.height), 0);
    out[0] = 'B';
    out[1] = 'M';
    StoreLe32(&out[2], static_cast<std::uint32_t>(out.size()));
    StoreLe32(&out[10], static_cast<std::uint32_t>(pixelOffset));
    StoreLe32(&out[14], 40);
    StoreLe32(&out[18], static_cast<std::uint32_t>(spec.width));
    // A negative height marks a top-down file.
    StoreLe32(&out[22], static_cast<std::uint32_t>(spec.topDown ? -spec.height : spec.height));
    StoreLe16(&out[26], 1);
    StoreLe16(&out[28], static_cast<std::uint16_t>(spec.bitCount));
    StoreLe32(&out[46], spec.usedColours);
    for (std::size_t i = 0; i < spec.colours.size(); ++i) {
        out[54 + 4 * i] = spec.colours[i].blue;
        out[54 + 4 * i + 1] = spec.colours[i].green;
        out[54 + 4 * i + 2] = spec.colours[i].red;
    }
    const int perByte = 8 / spec.bitCount;
    for (int y = 0; y < spec.height; ++y) {
        const int fileRow = spec.topDown ? y : spec.height - 1 - y;
        const std::size_t base = pixelOffset + stride * static_cast<std::size_t>(fileRow);
        for (int x = 0; x < spec.width; ++x) {
            // With 4 bits, x = 0 shifts by 4 and x = 1 by 0 within the same byte.
            const int shift = 8 - spec.bitCount * (x % perByte + 1);
            out[base + static_cast<std::size_t>(x / perByte)] |=
                static_cast<std::uint8_t>(spec.pixel(x, y) << shift);
        }
    }
    return out;
}
