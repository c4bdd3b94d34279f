// The wave format record of a slot buffer, laid out as the 18-byte record of a
// WAVE file's format chunk (so a drum image's bytes can be copied into it).
#pragma once

#include <cstdint>

#include "sound/engine_rate.h"

#pragma pack(push, 1)
struct WaveFormat {
    std::uint16_t formatTag;       // 1 = PCM
    std::uint16_t channels;        // 1 = mono
    std::uint32_t samplesPerSec;   // playback rate of the buffer
    std::uint32_t avgBytesPerSec;  // samplesPerSec x blockAlign
    std::uint16_t blockAlign;      // bytes per sample frame
    std::uint16_t bitsPerSample;   // 8: unsigned samples, 128 = silence
    std::uint16_t extraSize;       // extra format bytes after the record
};
#pragma pack(pop)
static_assert(sizeof(WaveFormat) == 18, "WaveFormat must match the 18-byte format record");

constexpr std::uint16_t kWaveFormatPcm = 1;

// Format of every synthesized voice and of the drum samples: the engine's rate, so a
// voice's sample plays at each output frame.
constexpr WaveFormat kVoiceFormat{kWaveFormatPcm, 1, kOutputRate, kOutputRate, 1, 8, 0};
