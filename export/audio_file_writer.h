// Writes one audio file with libsndfile: PCM, float or lossy, tags and a WAV loop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "export/audio_format.h"

struct sf_private_tag;

// A loop region in frames of the file's own rate.
struct LoopPoints {
    std::uint64_t start;
    std::uint64_t length;
};

struct AudioFileLayout {
    AudioFormat format = AudioFormat::Wav;
    std::uint32_t rate = 22050;
    bool floatSamples = false;  // 32-bit float WAV instead of 16-bit
    double quality = 0.6;       // lossy formats: libsndfile's 0 (smallest) .. 1 (best)
};

class AudioFileWriter {
  public:
    AudioFileWriter() = default;
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    // Opens `path` (created or truncated) for two channels. False with Problem set.
    bool Open(const std::string& path, const AudioFileLayout& layout, const std::string& title,
              const std::string& software);
    // A WAV file's smpl chunk with one forward loop; call before the first write.
    bool MarkWavLoop(const LoopPoints& loop);
    // Interleaved frames: 16-bit samples, or floats on the 16-bit scale (+-32768).
    bool Write(const std::int16_t* stereoFrames, std::size_t frames);
    bool Write(const float* stereoFrames, std::size_t frames);
    // Closes the file; false when anything failed on the way.
    bool Close();

    std::uint64_t Frames() const { return frames_; }
    const std::string& Problem() const { return problem_; }

  private:
    bool Fail(const std::string& what);

    sf_private_tag* file_ = nullptr;
    bool integerSamples_ = true;
    std::uint64_t frames_ = 0;
    std::string problem_;
};
