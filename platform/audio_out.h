// What a live audio device pulls from: 22050 Hz, 16-bit stereo, interleaved.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kOutputRate = 22050;

class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Called on the audio thread; must not allocate or block for long.
    virtual void RenderAudio(std::int16_t* stereoFrames, std::size_t frameCount) = 0;
};
