// Standard WAV files (44-byte header): 8-bit slot sounds and 16-bit stereo renders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "song/file_replacement.h"

// Writes a PCM WAV file of the given layout and raw sample bytes (a pad byte follows
// an odd count). False when the file cannot be written completely.
bool WriteWavFile(const std::string& path, std::uint16_t channels, std::uint32_t samplesPerSec,
                  std::uint16_t bitsPerSample, std::span<const std::uint8_t> data);

// 22050 Hz 16-bit stereo from interleaved left/right samples.
bool WriteStereoWavFile(const std::string& path, std::span<const std::int16_t> samples);

// Writes a 16-bit stereo 22050 Hz WAV file as the samples arrive, through a
// FileReplacement: a stream that fails or is destroyed unfinished leaves the target
// alone, and an existing target the user may not write is refused at Open.
class StereoWavStream {
  public:
    explicit StereoWavStream(std::string path);
    ~StereoWavStream();
    StereoWavStream(const StereoWavStream&) = delete;
    StereoWavStream& operator=(const StereoWavStream&) = delete;

    bool Open();
    // Interleaved left/right samples of `frames` frames; a failure is remembered.
    void Append(const std::int16_t* samples, std::size_t frames);
    bool Finish();
    std::uint64_t Frames() const { return frames_; }
    // Why Open or Finish failed, when the system said ("permission denied").
    std::string ErrorText() const;

  private:
    std::string path_;
    std::unique_ptr<FileReplacement> output_;
    std::FILE* file_ = nullptr;
    std::uint64_t frames_ = 0;
    bool failed_ = false;
};
