/*
 * Writes interleaved stereo audio to an already open file descriptor through libsndfile, in WAV,
 * FLAC, Ogg Vorbis, Opus or MP3. libsndfile reaches the descriptor only through the Sink
 * callbacks, which keep the first errno so a failed write is reported by its system reason. The
 * expected order is Open, then MarkWavLoop if wanted, then any number of Write calls with 16-bit
 * or float frames, then Close. Each sample is converted to the kind the file stores. The first
 * failure's text stays in problem_, and once it is set, Write refuses further frames.
 */
#include "export/audio_file_writer.h"

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

// Frames converted per pass, so each conversion buffer holds 2 x 4096 samples on the stack.
constexpr std::size_t kConvertFrames = 4096;

// FLAC is always written as 16-bit PCM; only WAV honours floatSamples.
int SndFileFormat(const AudioFileLayout& layout) {
    switch (layout.format) {
        case AudioFormat::Wav:
            return SF_FORMAT_WAV | (layout.floatSamples ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_16);
        case AudioFormat::Flac:
            return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        case AudioFormat::Ogg:
            return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        case AudioFormat::Opus:
            return SF_FORMAT_OGG | SF_FORMAT_OPUS;
        case AudioFormat::Mp3:
            return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    return 0;
}

// LAME takes VBR qualities 0 (best) .. 9.999, which libsndfile makes of 10 x (1 - q):
// a quality of exactly 0 would ask for 10 and be refused.
constexpr double kLowestMp3Quality = 0.0001;

using Sink = AudioFileWriter::Sink;

// Returns -1 when fstat fails; nothing is recorded in the sink.
sf_count_t SinkLength(void* user) {
    struct stat info {};
    return fstat(static_cast<Sink*>(user)->fd, &info) == 0 ? info.st_size : -1;
}

// Only the first failing call's errno is kept, so a later error cannot replace the original
// reason.
sf_count_t SinkSeek(sf_count_t offset, int whence, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const off_t at = lseek(sink->fd, offset, whence);
    if (at < 0 && sink->error == 0) sink->error = errno;
    return at;
}

// Loops until `count` bytes arrive or end of file, retrying after EINTR; any other error just ends
// the read with the bytes got so far.
sf_count_t SinkRead(void* into, sf_count_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    sf_count_t got = 0;
    while (got < count) {
        const ssize_t n =
            read(sink->fd, static_cast<char*>(into) + got, static_cast<std::size_t>(count - got));
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        got += n;
    }
    return got;
}

// Writes all or records why not: the encoders may ignore a short count, we do not.
sf_count_t SinkWrite(const void* from, sf_count_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    sf_count_t done = 0;
    // Retries after EINTR; another error keeps the first errno and returns the short count.
    while (done < count) {
        const ssize_t n = write(sink->fd, static_cast<const char*>(from) + done,
                                static_cast<std::size_t>(count - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            if (sink->error == 0) sink->error = errno;
            break;
        }
        done += n;
    }
    return done;
}

sf_count_t SinkTell(void* user) {
    return lseek(static_cast<Sink*>(user)->fd, 0, SEEK_CUR);
}

// Lowers the first letter so the text reads mid-sentence, e.g. "No space left on device" becomes
// "no space left on device".
std::string ErrnoText(int error) {
    std::string text = std::strerror(error);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

// Rounds with the current rounding mode, then clamps, e.g. 40000.4 gives 32767 and -1.5 gives -2
// under the default round-to-even.
std::int16_t RoundTo16(float v) {
    const float r = std::nearbyint(v);
    return static_cast<std::int16_t>(std::clamp(r, -32768.0f, 32767.0f));
}

}  // namespace

AudioFileWriter::~AudioFileWriter() {
    if (file_) sf_close(file_);
}

// Keeps only the first problem and returns false so callers can write `return Fail(...)`.
bool AudioFileWriter::Fail(const std::string& what) {
    if (problem_.empty()) problem_ = what;
    return false;
}

// Turns a recorded errno into the problem text; true means the sink failed.
bool AudioFileWriter::SinkFailed() {
    if (sink_.error == 0) return false;
    Fail(ErrnoText(sink_.error));
    return true;
}

bool AudioFileWriter::Open(int fd, const AudioFileLayout& layout, const std::string& title,
                           const std::string& software) {
    SF_INFO info{};
    info.samplerate = static_cast<int>(layout.rate);
    info.channels = 2;
    info.format = SndFileFormat(layout);
    // The sink's error is reset here, and its address goes to libsndfile as user data, so the
    // writer must stay at one address while file_ is open.
    sink_ = Sink{fd, 0};
    // libsndfile keeps a copy of the calls.
    SF_VIRTUAL_IO io{&SinkLength, &SinkSeek, &SinkRead, &SinkWrite, &SinkTell};
    file_ = sf_open_virtual(&io, SFM_WRITE, &info, &sink_);
    // The sink's errno is checked first so a system reason wins over libsndfile's general message.
    if (SinkFailed()) return false;
    if (!file_) return Fail(sf_strerror(nullptr));
    // Only 16-bit WAV and FLAC store shorts; float WAV and the lossy formats are given floats.
    integerSamples_ = !IsLossy(layout.format) && !layout.floatSamples;
    if (IsLossy(layout.format)) {
        double quality = layout.quality;
        if (layout.format == AudioFormat::Mp3) quality = std::max(quality, kLowestMp3Quality);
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
    // A WAV loop holds 32-bit frame numbers, e.g. start 4,000,000,000 plus length 300,000,000
    // exceeds 4,294,967,295 and is refused.
    if (loop.start + loop.length > 0xFFFFFFFFull)
        return Fail("the loop lies past what a WAV loop can mark");
    // Base note 60 with the full key and velocity ranges and a single forward loop.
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

// When the file takes floats, the shorts are copied unscaled in chunks of 4096 frames and handed
// to the float overload, which scales them and counts frames_.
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
    // On a short count the sink's errno is reported if there is one, else libsndfile's own
    // message.
    if (sf_writef_short(file_, frames, static_cast<sf_count_t>(count)) !=
        static_cast<sf_count_t>(count))
        return SinkFailed() ? false : Fail(sf_strerror(file_));
    if (SinkFailed()) return false;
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
                return SinkFailed() ? false : Fail(sf_strerror(file_));
            if (SinkFailed()) return false;
            frames_ += n;
            done += n;
        }
        return true;
    }
    // Floats go out on libsndfile's scale, where 1.0 is full scale.
    std::array<float, 2 * kConvertFrames> buffer;
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(kConvertFrames, count - done);
        // A 16-bit value of 16384 becomes 0.5 here.
        for (std::size_t i = 0; i < 2 * n; ++i) buffer[i] = frames[2 * done + i] / 32768.0f;
        if (sf_writef_float(file_, buffer.data(), static_cast<sf_count_t>(n)) !=
            static_cast<sf_count_t>(n))
            return SinkFailed() ? false : Fail(sf_strerror(file_));
        if (SinkFailed()) return false;
        frames_ += n;
        done += n;
    }
    return true;
}

// Clearing file_ keeps the destructor from closing the file again; the result is false if any
// earlier step failed, even when closing succeeds.
bool AudioFileWriter::Close() {
    if (!file_) return Fail("the file was never opened");
    // The encoders flush their last frames and headers here.
    const int result = sf_close(file_);
    file_ = nullptr;
    if (SinkFailed()) return false;
    if (result != 0) return Fail(sf_error_number(result));
    return problem_.empty();
}
