// Reads audio files back with libsndfile for the export tests.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DecodedAudio {
    int rate = 0;
    int channels = 0;
    std::uint64_t frames = 0;
    std::vector<std::int16_t> samples;  // interleaved, 16-bit scale
    std::vector<float> floats;          // interleaved, on the 16-bit scale
    std::optional<SF_INSTRUMENT> instrument;
    std::string title;
    std::string software;  // or, without one, the comment (an MP3's ID3 tag)
};

inline std::optional<DecodedAudio> DecodeAudio(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return std::nullopt;
    DecodedAudio a;
    a.rate = info.samplerate;
    a.channels = info.channels;
    a.frames = static_cast<std::uint64_t>(info.frames);
    a.floats.resize(a.frames * static_cast<std::uint64_t>(a.channels));
    // Floats unscaled, so 16-bit files read back exactly.
    sf_command(file, SFC_SET_NORM_FLOAT, nullptr, SF_FALSE);
    const sf_count_t got = sf_readf_float(file, a.floats.data(), info.frames);
    a.floats.resize(static_cast<std::size_t>(got) * static_cast<std::size_t>(a.channels));
    if ((info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT) {
        for (float& v : a.floats) v *= 32768.0f;
    }
    for (float v : a.floats) a.samples.push_back(static_cast<std::int16_t>(v));
    SF_INSTRUMENT instrument{};
    if (sf_command(file, SFC_GET_INSTRUMENT, &instrument, sizeof instrument) == SF_TRUE)
        a.instrument = instrument;
    if (const char* t = sf_get_string(file, SF_STR_TITLE)) a.title = t;
    if (const char* s = sf_get_string(file, SF_STR_SOFTWARE)) a.software = s;
    if (const char* c = sf_get_string(file, SF_STR_COMMENT); c && a.software.empty())
        a.software = c;
    sf_close(file);
    return a;
}
