// zqk link: a song as a link to the web player.
#include "tools/zqk/link_command.h"

#include <zlib.h>

#include <fstream>
#include <iterator>

#include "tools/zqk/usage.h"

// deflateBound gives the worst-case output size, so one Z_FINISH call has room to end the stream;
// any other outcome returns an empty vector, which the caller reports as a compression failure.
std::vector<std::uint8_t> RawDeflate(const std::vector<std::uint8_t>& bytes) {
    z_stream stream{};
    // Negative window bits: raw deflate, no header or checksum.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) return {};
    return out;
}

// Each group of up to three bytes becomes a 24-bit number split into four 6-bit digits; one or two
// leftover bytes give two or three digits, with no padding. For "f" (0x66), group is 0x660000:
// bits 18 and up give 25, 'Z', and bits 12 to 17 give 32, 'g', so the result is "Zg".
std::string Base64Url(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text;
    // (n + 2) / 3 * 4 is the padded length, an upper bound on the unpadded text.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) |
                                    (left > 1 ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                    (left > 2 ? std::uint32_t{bytes[i + 2]} : 0);
        text += kDigits[(group >> 18) & 63];
        text += kDigits[(group >> 12) & 63];
        if (left > 1) text += kDigits[(group >> 6) & 63];
        if (left > 2) text += kDigits[group & 63];
    }
    return text;
}

int RunLinkCommand(const std::vector<std::string>& args, ToolIo& io) {
    std::string problem;
    auto parsed = ParseCommandArgs(args, 1, {"base"}, {}, problem);
    if (!parsed) return UsageError(io, "link: " + problem);
    const std::string& path = parsed->words[0];
    auto base = parsed->values.find("base");
    const std::string page = base != parsed->values.end() ? base->second : kDefaultLinkBase;
    // The song data follows "#s=" in the fragment, so a base that already has a '#' would leave a
    // link the player cannot read.
    if (page.empty() || page.find('#') != std::string::npos) {
        return UsageError(io, "link: --base must be a page's address without a '#' part");
    }

    // Only a song makes a link the player can open.
    Song song;
    // The load only checks that the path holds a song (README.md is refused); the link packs the
    // file's raw bytes read again below, not a re-save, so every byte of the file is carried.
    if (!LoadSongForTool(path, song, io)) return kExitFailure;
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    // A stream that fails without reaching end-of-file is reported as unreadable instead of
    // packing partial bytes.
    if (!file.good() && !file.eof()) {
        ReportFileError(io, path, "cannot be read");
        return kExitFailure;
    }
    const std::vector<std::uint8_t> packed = RawDeflate(bytes);
    if (packed.empty()) {
        ReportFileError(io, path, "could not be compressed");
        return kExitFailure;
    }
    io.out << page << "#s=" << Base64Url(packed) << '\n';
    return kExitOk;
}
