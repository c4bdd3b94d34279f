// What a live audio device pulls from: 16-bit stereo, interleaved, at the rate the
// device was opened with (the engine's, sound/engine_rate.h).
#pragma once

#include <cstddef>
#include <cstdint>

class AudioSource {
  public:
    virtual ~AudioSource() = default;
    // Called on the audio thread; must not allocate or block for long.
    virtual void RenderAudio(std::int16_t* stereoFrames, std::size_t frameCount) = 0;
};
