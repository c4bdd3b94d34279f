// Stereo sample-rate conversion with libsamplerate's best sinc converter.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SRC_STATE_tag;

class Resampler {
  public:
    // From `inRate` to `outRate` frames per second, two channels.
    Resampler(std::uint32_t inRate, std::uint32_t outRate);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    // False (with Problem set) when the converter could not be made or failed.
    bool Ok() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }

    // Converts interleaved frames; `last` flushes what the converter still holds. The
    // output is appended to `out` (interleaved).
    void Process(const float* stereoFrames, std::size_t frames, bool last, std::vector<float>& out);

  private:
    SRC_STATE_tag* state_ = nullptr;
    double ratio_;
    std::string problem_;
};

// Frames a converted stream of `frames` frames has: round(frames x outRate / inRate).
std::uint64_t ConvertedFrames(std::uint64_t frames, std::uint32_t inRate, std::uint32_t outRate);
