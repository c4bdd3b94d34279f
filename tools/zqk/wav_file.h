// Standard WAV files (44-byte header) of the slot sounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

// Writes a PCM WAV file of the given layout and raw sample bytes (a pad byte follows
// an odd count). False when the file cannot be written completely.
bool WriteWavFile(const std::string& path, std::uint16_t channels, std::uint32_t samplesPerSec,
                  std::uint16_t bitsPerSample, std::span<const std::uint8_t> data);
