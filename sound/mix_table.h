// The mixer law in table form. A voice adds (byte - 128) x 256 x g x l to the left
// and x g x r to the right, g = 10^(attenuation/2000), l = 10^(min(0, -pan)/2000),
// r = 10^(min(0, pan)/2000). Per voice, the 256 possible contributions are rounded
// once to 1/256 of an output step and stored biased, left in the low and right in
// the high half of a 64-bit word, so one 64-bit add mixes both channels.
//
// Error bound: each entry is within 1/512 of an output step of the exact product,
// so a sum of n voices is within n/512 <= 1 step of the exact sum for all 512 slots.
// Rounding to nearest and saturating are monotone and shift by whole steps, so the
// output is within 1 of a double-precision mix of the same law.
#pragma once

#include <cstdint>

constexpr std::int64_t kMixFraction = 256;    // table units per output step
constexpr std::uint32_t kMixBias = 1u << 23;  // makes every entry non-negative
constexpr int kMixGroupVoices = 255;          // biased sums of this many fit 32 bits

// Amplitude factor of one channel for an attenuation and pan in hundredths of a dB.
double ChannelGain(std::int32_t attenuation, std::int32_t pan, bool right);

// Fills table[byte] with the packed, biased contributions of a voice.
void BuildMixTable(std::int32_t attenuation, std::int32_t pan, std::uint64_t* table);

// Final rounding of a channel sum (in table units, bias removed) to a sample on the
// 16-bit scale: nearest, halves upward, not saturated (512 voices stay far inside 32 bits).
inline std::int32_t RoundMixSumWide(std::int64_t sum) {
    // The low 32 bits of the arithmetic shift are those of the logical one, which SSE2
    // has (it has no 64-bit arithmetic shift): the loop over a chunk vectorises.
    return static_cast<std::int32_t>(static_cast<std::uint64_t>(sum + kMixFraction / 2) >> 8);
}

// Saturated to 16 bits.
inline std::int16_t SaturateSample(std::int32_t v) {
    return static_cast<std::int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

// RoundMixSumWide, saturated: the 16-bit output.
inline std::int16_t RoundMixSum(std::int64_t sum) {
    return SaturateSample(RoundMixSumWide(sum));
}

// What saturation took from a stream of 16-bit output: the samples beyond the range and
// the extremes before saturation.
struct ClipMeter {
    std::uint64_t clipped = 0;
    std::int32_t high = 0;
    std::int32_t low = 0;
    void Add(std::int32_t wide) {
        clipped += (wide > 32767 || wide < -32768) ? 1 : 0;
        high = wide > high ? wide : high;
        low = wide < low ? wide : low;
    }
};
