// Writes one audio file with libsndfile: PCM, float or lossy, tags and a WAV loop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "export/audio_format.h"
#include "export/loop_points.h"

struct sf_private_tag;

struct AudioFileLayout {
    AudioFormat format = AudioFormat::Wav;
    std::uint32_t rate = 22050;
    bool floatSamples = false;  // 32-bit float WAV instead of 16-bit
    double quality = 0.6;       // lossy formats: libsndfile's 0 (smallest) .. 1 (best)
};

// Every byte goes through our own write calls on the caller's descriptor, so a failed
// write (a full disk) anywhere, the encoders' last flush on closing included, fails
// the file; libsndfile and its encoders do not all report one.
class AudioFileWriter {
  public:
    AudioFileWriter() = default;
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    // Starts a file of two channels on `fd` (open for reading and writing, empty; it stays
    // the caller's to close). False with Problem set.
    bool Open(int fd, const AudioFileLayout& layout, const std::string& title,
              const std::string& software);
    // A WAV file's smpl chunk with one forward loop; call before the first write.
    bool MarkWavLoop(const LoopPoints& loop);
    // Interleaved frames: 16-bit samples, or floats on the 16-bit scale (+-32768).
    bool Write(const std::int16_t* stereoFrames, std::size_t frames);
    bool Write(const float* stereoFrames, std::size_t frames);
    // Finishes the file; false when anything failed on the way.
    bool Close();

    // The descriptor under libsndfile, and the first write error on it.
    struct Sink {
        int fd = -1;
        int error = 0;  // errno of the first failed write or seek
    };

    std::uint64_t Frames() const { return frames_; }
    const std::string& Problem() const { return problem_; }

  private:
    bool Fail(const std::string& what);
    bool SinkFailed();

    sf_private_tag* file_ = nullptr;
    Sink sink_;
    bool integerSamples_ = true;
    std::uint64_t frames_ = 0;
    std::string problem_;
};
