/*
 * Builds a whole 16-bit stereo WAV in memory: the RIFF header, fmt, an INFO list, a smpl chunk
 * with one loop, then the data. All sizes are computed first, so each chunk's length is written
 * before its contents and the buffer is reserved once.
 */
#include "export/loop_wav_file.h"

#include "base/little_endian.h"

namespace {

constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kChannels = 2;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint32_t kFrameBytes = kChannels * kBitsPerSample / 8;
constexpr std::uint32_t kUnityNote = 60;       // middle C, as the desktop's instrument says
// These are nine 32-bit sampler fields, plus one 24-byte loop record.
constexpr std::uint32_t kSmplBytes = 36 + 24;  // the sampler fields and one loop

void AppendTag(std::vector<std::uint8_t>& out, const char* id) {
    out.insert(out.end(), id, id + 4);
}

// An INFO text as libsndfile writes it: with its terminating zero, padded to an even size.
void AppendInfoText(std::vector<std::uint8_t>& out, const char* id, const std::string& text) {
    // Example: "Song" counts 5 bytes with its zero and pads to 6, so its four letters are followed
    // by two zero bytes.
    const auto size = static_cast<std::uint32_t>(text.size() + 1);
    const std::uint32_t padded = size + (size & 1);
    AppendTag(out, id);
    AppendLe32(out, padded);
    out.insert(out.end(), text.begin(), text.end());
    out.resize(out.size() + (padded - text.size()), 0);
}

std::uint32_t InfoTextBytes(const std::string& text) {
    const auto size = static_cast<std::uint32_t>(text.size() + 1);
    // The extra 8 bytes are the text's tag and size fields.
    return 8 + size + (size & 1);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> LoopWavFile(const std::int16_t* stereoFrames,
                                                     std::size_t frames, std::uint32_t rate,
                                                     const LoopPoints& loop,
                                                     const std::string& title,
                                                     const std::string& software) {
    // The data and every text must fit the 32-bit sizes, the loop's last frame its field.
    constexpr std::uint64_t kMaxBytes = 0xFFFFFFFFull - 4096;
    const std::uint64_t dataBytes = std::uint64_t{frames} * kFrameBytes;
    // A zero length is refused because the last loop frame, start + length - 1, would then come
    // before the start.
    if (dataBytes > kMaxBytes || title.size() > 0xFFFF || software.size() > 0xFFFF ||
        loop.length == 0 || loop.start + loop.length > 0xFFFFFFFFull)
        return std::nullopt;
    const std::uint32_t listBytes =
        4 + (title.empty() ? 0 : InfoTextBytes(title)) + InfoTextBytes(software);
    // Example: a title of "Song" (14 bytes) and software "X" (10) make a list of 28. With 1000
    // frames (4000 bytes), the RIFF size is 4 + 24 + 36 + 68 + 8 + 4000 = 4140.
    const std::uint64_t riffBytes =
        4 + (8 + 16) + (8 + listBytes) + (8 + kSmplBytes) + 8 + dataBytes;
    if (riffBytes > 0xFFFFFFFFull) return std::nullopt;

    std::vector<std::uint8_t> out;
    // The extra 8 bytes are the RIFF tag and size, which riffBytes does not count.
    out.reserve(static_cast<std::size_t>(riffBytes + 8));
    AppendTag(out, "RIFF");
    AppendLe32(out, static_cast<std::uint32_t>(riffBytes));
    AppendTag(out, "WAVE");

    AppendTag(out, "fmt ");
    AppendLe32(out, 16);
    AppendLe16(out, kPcmFormat);
    AppendLe16(out, kChannels);
    AppendLe32(out, rate);
    AppendLe32(out, rate * kFrameBytes);
    AppendLe16(out, static_cast<std::uint16_t>(kFrameBytes));
    AppendLe16(out, kBitsPerSample);

    AppendTag(out, "LIST");
    AppendLe32(out, listBytes);
    AppendTag(out, "INFO");
    if (!title.empty()) AppendInfoText(out, "INAM", title);
    AppendInfoText(out, "ISFT", software);

    AppendTag(out, "smpl");
    AppendLe32(out, kSmplBytes);
    AppendLe32(out, 0);                   // manufacturer
    AppendLe32(out, 0);                   // product
    // At 22050 Hz this is 45351 ns, rounded down.
    AppendLe32(out, 1000000000u / rate);  // sample period, ns
    AppendLe32(out, kUnityNote);          // MIDI unity note
    AppendLe32(out, 0);                   // pitch fraction
    AppendLe32(out, 0);                   // SMPTE format
    AppendLe32(out, 0);                   // SMPTE offset
    AppendLe32(out, 1);                   // loops
    AppendLe32(out, 0);                   // sampler data
    AppendLe32(out, 0);                   // the loop's cue point
    AppendLe32(out, 0);                   // forward
    AppendLe32(out, static_cast<std::uint32_t>(loop.start));
    // Example: a start of 100 and a length of 50 mark frame 149 as the last.
    AppendLe32(out, static_cast<std::uint32_t>(loop.start + loop.length - 1));  // its last frame
    AppendLe32(out, 0);                                                         // fraction
    AppendLe32(out, 0);                                                         // forever

    AppendTag(out, "data");
    AppendLe32(out, static_cast<std::uint32_t>(dataBytes));
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(dataBytes));
    // Each sample keeps its bits through the cast, so -1 is stored as the bytes FF FF, two samples
    // to a frame.
    for (std::size_t i = 0; i < 2 * frames; ++i)
        StoreLe16(out.data() + at + 2 * i, static_cast<std::uint16_t>(stereoFrames[i]));
    return out;
}
