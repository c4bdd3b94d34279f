// Minimal palette PNG writer and reader.
#include "editor/display/png_image.h"

#include <algorithm>
#include <cstring>

namespace {

// The eight signature bytes every PNG starts with; DecodePalettedPng refuses any file whose first
// eight bytes differ.
constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A stored deflate block holds its length in a 16-bit field, so the encoder cuts the row data into
// pieces of at most this size; a 640x480 image has (640 + 1) x 480 = 307680 bytes and becomes five
// blocks, four of 65535 bytes and one of 45540.
constexpr std::size_t kMaxStoredBlock = 65535;

// Builds the byte table of the reflected CRC-32 at compile time: entry n is n shifted through
// eight steps, xoring in 0xEDB88320 whenever a 1 bit falls out.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// Appends the most significant byte first, because PNG chunk lengths, image sizes, CRCs and the
// zlib Adler-32 trailer are all big-endian.
void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// The caller must make sure four bytes are readable at p.
std::uint32_t GetBig32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// Writes one chunk as length, type, data and CRC. The CRC covers the type and the data but not the
// length, which is why typeAt is taken after the length is appended. The CRC is fully computed
// before PutBig32 pushes to out, so the span over out is not used after a push.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4],
              std::span<const std::uint8_t> data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, PngCrc32(std::span(out).subspan(typeAt)));
}

// Stores the reason and returns false, so a failing check can be written as return Fail(...).
bool Fail(std::string& error, const char* why) {
    error = why;
    return false;
}

}  // namespace

std::uint32_t PngCrc32(std::span<const std::uint8_t> bytes) {
    // Starts at all ones and inverts at the end, so an empty input gives 0.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes) {
    // a starts at 1, so an empty input gives 1. Reducing modulo 65521 after every byte keeps both
    // sums far below 2^32.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t v : bytes) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> EncodePalettedPng(const IndexedImage& image) {
    // Every file gets a PLTE of all 256 entries (768 bytes), whatever indices the pixels use; the
    // flags byte of each entry is dropped.
    std::vector<std::uint8_t> out(std::begin(kSignature), std::end(kSignature));

    std::vector<std::uint8_t> header;
    PutBig32(header, static_cast<std::uint32_t>(image.width));
    PutBig32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 3, 0, 0, 0});  // depth 8, palette, deflate, filter 0, no interlace
    PutChunk(out, "IHDR", header);

    std::vector<std::uint8_t> palette;
    for (const PaletteEntry& e : image.palette) palette.insert(palette.end(), {e.red, e.green, e.blue});
    PutChunk(out, "PLTE", palette);

    // Each row: filter type 0, then the indices.
    const auto width = static_cast<std::size_t>(image.width);
    // Each row is a filter byte 0 followed by width indices, so raw holds (width + 1) x height
    // bytes; 5x7 gives 42.
    std::vector<std::uint8_t> raw;
    raw.reserve((width + 1) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        const auto* row = image.pixels.data() + static_cast<std::size_t>(y) * width;
        raw.insert(raw.end(), row, row + width);
    }
    // 0x78 0x01 means method 8 with a 32K window and no preset dictionary, and 0x7801 = 30721 = 31
    // x 991 passes the divisible-by-31 check that the reader applies.
    std::vector<std::uint8_t> zlib = {0x78, 0x01};
    std::size_t at = 0;
    // A do-while writes at least one final block, so even empty row data ends in a valid stream.
    do {
        const std::size_t n = std::min(kMaxStoredBlock, raw.size() - at);
        const bool last = at + n == raw.size();
        zlib.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
        // LEN little-endian followed by NLEN, its ones' complement; the reader checks that the two
        // agree.
        zlib.push_back(static_cast<std::uint8_t>(n));
        zlib.push_back(static_cast<std::uint8_t>(n >> 8));
        zlib.push_back(static_cast<std::uint8_t>(~n));
        zlib.push_back(static_cast<std::uint8_t>(~n >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    // The Adler-32 covers the uncompressed bytes, filter bytes included, and is stored big-endian.
    PutBig32(zlib, Adler32(raw));
    PutChunk(out, "IDAT", zlib);
    // An empty IEND's CRC covers only its type, giving 0xAE426082.
    PutChunk(out, "IEND", {});
    return out;
}

bool DecodePalettedPng(std::span<const std::uint8_t> file, IndexedImage& out, std::string& error) {
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) {
        return Fail(error, "not a PNG file");
    }
    // The image is built aside and moved into out only on success, so out is left as it was
    // whenever Fail is returned.
    IndexedImage image;
    bool haveHeader = false;
    bool haveEnd = false;
    std::vector<std::uint8_t> zlib;
    std::size_t at = 8;
    // Walks chunks until IEND; any bytes after it are ignored.
    while (!haveEnd) {
        // 12 bytes are the length, type and CRC fields. at never passes file.size(), because each
        // chunk's length is checked before at moves past it, so this subtraction cannot wrap.
        if (file.size() - at < 12) return Fail(error, "file ends inside a chunk");
        const std::uint32_t length = GetBig32(file.data() + at);
        if (length > file.size() - at - 12) return Fail(error, "chunk longer than the file");
        const std::uint8_t* type = file.data() + at + 4;
        const std::uint8_t* data = type + 4;
        // Checked for every chunk, including the unknown types that are then skipped.
        if (PngCrc32(std::span(type, length + 4)) != GetBig32(data + length)) {
            return Fail(error, "chunk CRC mismatch");
        }
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (length != 13) return Fail(error, "bad IHDR");
            const std::uint32_t w = GetBig32(data);
            const std::uint32_t h = GetBig32(data + 4);
            if (w == 0 || h == 0 || w > 8192 || h > 8192) return Fail(error, "unsupported size");
            // Bytes 8..12 of IHDR: depth 8, colour type 3 (palette), and compression, filter and
            // interlace all 0, which is exactly what the encoder writes.
            if (data[8] != 8 || data[9] != 3 || data[10] != 0 || data[11] != 0 || data[12] != 0) {
                return Fail(error, "only 8-bit palette PNGs without interlace are read");
            }
            image.width = static_cast<int>(w);
            image.height = static_cast<int>(h);
            haveHeader = true;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            // Up to 256 entries; a shorter palette leaves the rest as IndexedImage initialises
            // them, and the flags byte is set to 0.
            if (length % 3 != 0 || length > 768) return Fail(error, "bad PLTE");
            for (std::uint32_t i = 0; i < length / 3; ++i) {
                image.palette[i] = PaletteEntry{data[3 * i], data[3 * i + 1], data[3 * i + 2], 0};
            }
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // IDAT data is joined in file order, since one zlib stream may span several chunks.
            zlib.insert(zlib.end(), data, data + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            haveEnd = true;
        }
        at += 12 + length;
    }
    // Checked only after IEND, so chunk order is not enforced.
    if (!haveHeader) return Fail(error, "no IHDR");
    // Requires method 8, the header checksum divisible by 31, and no preset dictionary (bit 0x20).
    if (zlib.size() < 6 || (zlib[0] & 0x0F) != 8 || ((zlib[0] << 8) | zlib[1]) % 31 != 0 ||
        (zlib[1] & 0x20) != 0) {
        return Fail(error, "bad zlib header");
    }
    std::vector<std::uint8_t> raw;
    std::size_t z = 2;
    // Reads only stored blocks, each starting with a byte-aligned header byte as the encoder
    // writes it. BTYPE (bits 1-2) must be 0; bit 0 marks the last block.
    for (bool last = false; !last;) {
        // z never passes zlib.size(), because each block is checked to fit before z moves past it.
        if (zlib.size() - z < 5) return Fail(error, "deflate data cut short");
        const std::uint8_t head = zlib[z];
        if ((head & 0x06) != 0) return Fail(error, "compressed deflate blocks are not read");
        last = (head & 1) != 0;
        const std::size_t n = zlib[z + 1] | (std::size_t{zlib[z + 2]} << 8);
        const std::size_t check = zlib[z + 3] | (std::size_t{zlib[z + 4]} << 8);
        if ((n ^ 0xFFFF) != check) return Fail(error, "stored block length check failed");
        z += 5;
        if (zlib.size() - z < n) return Fail(error, "stored block cut short");
        raw.insert(raw.end(), zlib.begin() + static_cast<std::ptrdiff_t>(z),
                   zlib.begin() + static_cast<std::ptrdiff_t>(z + n));
        z += n;
    }
    // The four trailer bytes after the last block must hold the Adler-32 of everything unpacked.
    if (zlib.size() - z < 4 || GetBig32(zlib.data() + z) != Adler32(raw)) {
        return Fail(error, "Adler-32 mismatch");
    }
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    // For the 20x10 images of the tests, this means 21 x 10 = 210 bytes.
    if (raw.size() != (width + 1) * height) return Fail(error, "image data of the wrong size");
    image.pixels.resize(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = raw.data() + y * (width + 1);
        // Each row's filter byte must be 0; the byte is skipped when the indices are copied.
        if (row[0] != 0) return Fail(error, "only filter type 0 is read");
        std::memcpy(image.pixels.data() + y * width, row + 1, width);
    }
    out = std::move(image);
    return true;
}
