#include "export/audio_file_writer.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::size_t kConvertFrames = 4096;

int SndFileFormat(const AudioFileLayout& layout) {
    switch (layout.format) {
        case AudioFormat::Wav:
            return SF_FORMAT_WAV | (layout.floatSamples ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_16);
        case AudioFormat::Flac: return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        case AudioFormat::Ogg: return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        case AudioFormat::Opus: return SF_FORMAT_OGG | SF_FORMAT_OPUS;
        case AudioFormat::Mp3: return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    return 0;
}

std::int16_t RoundTo16(float v) {
    const float r = std::nearbyint(v);
    return static_cast<std::int16_t>(std::clamp(r, -32768.0f, 32767.0f));
}

}  // namespace

AudioFileWriter::~AudioFileWriter() {
    if (file_) sf_close(file_);
}

bool AudioFileWriter::Fail(const std::string& what) {
    if (problem_.empty()) problem_ = what;
    return false;
}

bool AudioFileWriter::Open(const std::string& path, const AudioFileLayout& layout,
                           const std::string& title, const std::string& software) {
    SF_INFO info{};
    info.samplerate = static_cast<int>(layout.rate);
    info.channels = 2;
    info.format = SndFileFormat(layout);
    file_ = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file_) return Fail(sf_strerror(nullptr));
    integerSamples_ = !IsLossy(layout.format) && !layout.floatSamples;
    if (IsLossy(layout.format)) {
        double quality = layout.quality;
        if (sf_command(file_, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality) != SF_TRUE)
            return Fail("the encoder does not take the quality " + std::to_string(quality));
    }
    // An MP3's ID3 tag has no software field; its comment says it instead.
    if (!title.empty()) sf_set_string(file_, SF_STR_TITLE, title.c_str());
    const int softwareField = layout.format == AudioFormat::Mp3 ? SF_STR_COMMENT : SF_STR_SOFTWARE;
    sf_set_string(file_, softwareField, software.c_str());
    return true;
}

bool AudioFileWriter::MarkWavLoop(const LoopPoints& loop) {
    if (!file_) return false;
    if (loop.start + loop.length > 0xFFFFFFFFull) return Fail("the loop lies past what a WAV loop can mark");
    SF_INSTRUMENT instrument{};
    instrument.gain = 1;
    instrument.basenote = 60;
    instrument.detune = 0;
    instrument.velocity_lo = 0;
    instrument.velocity_hi = 127;
    instrument.key_lo = 0;
    instrument.key_hi = 127;
    instrument.loop_count = 1;
    instrument.loops[0].mode = SF_LOOP_FORWARD;
    instrument.loops[0].start = static_cast<unsigned int>(loop.start);
    // libsndfile's loop end is the first frame after the loop.
    instrument.loops[0].end = static_cast<unsigned int>(loop.start + loop.length);
    instrument.loops[0].count = 0;  // forever
    if (sf_command(file_, SFC_SET_INSTRUMENT, &instrument, sizeof instrument) != SF_TRUE)
        return Fail("the loop could not be marked");
    return true;
}

bool AudioFileWriter::Write(const std::int16_t* frames, std::size_t count) {
    if (!file_ || !problem_.empty()) return false;
    if (!integerSamples_) {
        std::array<float, 2 * kConvertFrames> buffer;
        for (std::size_t done = 0; done < count;) {
            const std::size_t n = std::min(kConvertFrames, count - done);
            for (std::size_t i = 0; i < 2 * n; ++i) buffer[i] = frames[2 * done + i];
            if (!Write(buffer.data(), n)) return false;
            done += n;
        }
        return true;
    }
    if (sf_writef_short(file_, frames, static_cast<sf_count_t>(count)) != static_cast<sf_count_t>(count))
        return Fail(sf_strerror(file_));
    frames_ += count;
    return true;
}

bool AudioFileWriter::Write(const float* frames, std::size_t count) {
    if (!file_ || !problem_.empty()) return false;
    if (integerSamples_) {
        std::array<std::int16_t, 2 * kConvertFrames> buffer;
        for (std::size_t done = 0; done < count;) {
            const std::size_t n = std::min(kConvertFrames, count - done);
            for (std::size_t i = 0; i < 2 * n; ++i) buffer[i] = RoundTo16(frames[2 * done + i]);
            if (sf_writef_short(file_, buffer.data(), static_cast<sf_count_t>(n)) !=
                static_cast<sf_count_t>(n))
                return Fail(sf_strerror(file_));
            frames_ += n;
            done += n;
        }
        return true;
    }
    // Floats go out on libsndfile's scale, where 1.0 is full scale.
    std::array<float, 2 * kConvertFrames> buffer;
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(kConvertFrames, count - done);
        for (std::size_t i = 0; i < 2 * n; ++i) buffer[i] = frames[2 * done + i] / 32768.0f;
        if (sf_writef_float(file_, buffer.data(), static_cast<sf_count_t>(n)) !=
            static_cast<sf_count_t>(n))
            return Fail(sf_strerror(file_));
        frames_ += n;
        done += n;
    }
    return true;
}

bool AudioFileWriter::Close() {
    if (!file_) return Fail("the file was never opened");
    const int result = sf_close(file_);
    file_ = nullptr;
    if (result != 0) return Fail(sf_error_number(result));
    return problem_.empty();
}
