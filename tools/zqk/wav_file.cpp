// Standard WAV files (44-byte header) of the slot sounds.
#include "tools/zqk/wav_file.h"

#include <array>
#include <bit>
#include <cstdio>
#include <memory>
#include <string>

#include "base/little_endian.h"

namespace {

// Compilation stops on any host whose native byte order is not little-endian.
static_assert(std::endian::native == std::endian::little, "WAV fields are written as raw bytes");

// Fills the canonical 44-byte PCM header: the RIFF size at offset 4, a 16-byte fmt chunk from
// offset 12, and the data chunk header at offset 36. For 8-bit mono at 22050 Hz with 11000 data
// bytes, blockAlign is 1, the byte rate is 22050 and the RIFF size is 36 + 11000 = 11036.
std::array<std::uint8_t, 44> WavHeader(std::uint16_t channels, std::uint32_t samplesPerSec,
                                       std::uint16_t bitsPerSample, std::uint32_t dataBytes) {
    const std::uint32_t pad = dataBytes & 1u;
    const auto blockAlign = static_cast<std::uint16_t>(channels * ((bitsPerSample + 7) / 8));
    std::array<std::uint8_t, 44> header{};
    // The embedded zero bytes hold the place of the RIFF size until StoreLe32 fills it. That is
    // why exactly 16 characters are copied by index rather than read as a C string.
    const char* tags = "RIFF\0\0\0\0WAVEfmt ";
    for (int i = 0; i < 16; ++i) header[i] = static_cast<std::uint8_t>(tags[i]);
    // An odd data chunk is followed by one pad byte, which the RIFF size counts but the data size
    // does not.
    StoreLe32(&header[4], 36 + dataBytes + pad);
    StoreLe32(&header[16], 16);
    StoreLe16(&header[20], 1);  // PCM
    StoreLe16(&header[22], channels);
    StoreLe32(&header[24], samplesPerSec);
    StoreLe32(&header[28], samplesPerSec * blockAlign);
    StoreLe16(&header[32], blockAlign);
    StoreLe16(&header[34], bitsPerSample);
    header[36] = 'd';
    header[37] = 'a';
    header[38] = 't';
    header[39] = 'a';
    StoreLe32(&header[40], dataBytes);
    return header;
}

}  // namespace

bool WriteWavFile(const std::string& path, std::uint16_t channels, std::uint32_t samplesPerSec,
                  std::uint16_t bitsPerSample, std::span<const std::uint8_t> data) {
    // The bound keeps 36 + dataBytes + pad within 32 bits for the header's size fields.
    if (data.size() > 0xFFFFFFFFu - 45) return false;
    const auto dataBytes = static_cast<std::uint32_t>(data.size());
    const std::uint32_t pad = dataBytes & 1u;
    const auto header = WavHeader(channels, samplesPerSec, bitsPerSample, dataBytes);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         &std::fclose);
    if (!file) return false;
    bool ok = std::fwrite(header.data(), 1, header.size(), file.get()) == header.size();
    ok =
        ok && (data.empty() || std::fwrite(data.data(), 1, data.size(), file.get()) == data.size());
    const std::uint8_t zero = 0;
    ok = ok && (pad == 0 || std::fwrite(&zero, 1, 1, file.get()) == 1);
    // release hands the handle over so the deleter does not close it a second time. A failing
    // fclose, where buffered bytes may not reach the file, makes the result false.
    ok = (std::fclose(file.release()) == 0) && ok;
    return ok;
}
