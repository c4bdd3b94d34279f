// A voice's mix table split for vector mixing: contribution(b) = s x A + R[b], with
// s = b - 128, A = 256 x hi + lo an integer gain and R a small per-byte remainder.
// The split is exact, so summing it gives the same integers as summing the table.
#pragma once

#include <cstdint>

struct alignas(64) FastMixForm {
    std::int8_t rest[2][256]{};  // R per channel (0 left, 1 right), indexed by the byte
    std::uint8_t hi[2]{};        // A / 256 per channel
    std::uint8_t lo[2]{};        // A mod 256 per channel
    bool usable = false;         // false: the split does not fit, mix from the table
};

// Derives the split from a packed, biased table (BuildMixTable's). Returns form.usable.
bool BuildFastMixForm(const std::uint64_t* table, FastMixForm& form);

// The contribution the split gives for a byte on a channel, in table units.
inline std::int64_t FastMixContribution(const FastMixForm& form, int channel, std::uint8_t b) {
    const std::int64_t a = std::int64_t{form.hi[channel]} * 256 + form.lo[channel];
    return (std::int64_t{b} - 128) * a + form.rest[channel][b];
}
