// A voice's mix table split for vector mixing, in two forms, each exact, so summing
// either gives the same integers as summing the table (s = b - 128 below).
//
// Byte form (AVX-512): contribution(b) = s x A + R[b], with A = 256 x hi + lo an integer
// gain and R a small per-byte remainder.
//
// Word form (AVX2, SIMD128): contribution(b) = 2 x H x s + ((t x D + 2^14) >> 15) with t = 128 - b
// = -s, H in 0..32768 and D 16-bit. Both weights fit 16 bits as the kernel takes them:
// t x gainWeight (-H) = s x H is a 16-bit multiply-add, and the second term is a rounding
// high multiply of t by restWeight (D), at most 128 in size.
#pragma once

#include <cstdint>

// The vector kernel that reads each form: AVX-512 the byte form, AVX2 and WebAssembly's
// SIMD128 the word form.
enum class VectorKernel { Avx512, Avx2, Simd128 };

inline bool ReadsByteForm(VectorKernel kernel) {
    return kernel == VectorKernel::Avx512;
}

struct alignas(64) FastMixForm {
    std::int8_t rest[2][256]{};    // R per channel (0 left, 1 right), indexed by the byte
    std::uint8_t hi[2]{};          // A / 256 per channel
    std::uint8_t lo[2]{};          // A mod 256 per channel
    bool usable = false;           // false: the byte form does not fit, mix from the table
    std::int16_t gainWeight[2]{};  // -H per channel
    std::int16_t restWeight[2]{};  // D per channel
    bool wordUsable = false;       // false: the word form does not fit, mix from the table
};

// Derives both forms from a packed, biased table (BuildMixTable's); each says in its
// flag whether it fits.
void BuildFastMixForm(const std::uint64_t* table, FastMixForm& form);
// Only the form that kernel reads; the other stays unusable. (A step's pans rebuild
// tables inside the audio callback: no work there for a form nobody reads.)
void BuildFastMixForm(const std::uint64_t* table, VectorKernel kernel, FastMixForm& form);

// The contribution the byte form gives for a byte on a channel, in table units.
inline std::int64_t FastMixContribution(const FastMixForm& form, int channel, std::uint8_t b) {
    const std::int64_t a = std::int64_t{form.hi[channel]} * 256 + form.lo[channel];
    return (std::int64_t{b} - 128) * a + form.rest[channel][b];
}

// The contribution the word form gives for a byte on a channel, in table units.
inline std::int64_t WordMixContribution(const FastMixForm& form, int channel, std::uint8_t b) {
    const std::int32_t t = 128 - std::int32_t{b};
    const std::int32_t rest = (t * form.restWeight[channel] + (1 << 14)) >> 15;
    return 2 * std::int64_t{t} * form.gainWeight[channel] + rest;
}
