// The vector mixer: adds many voices at once with AVX-512 (byte permutes for the
// remainders, 4-voice dot products for the gains). Chosen at run time; the bank
// mixes from its tables where the processor lacks these instructions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sound/mix_fast_form.h"

// A voice as the vector mixer reads it: one source byte per output frame.
struct VectorVoice {
    const std::uint8_t* bytes;  // at least `frames` readable bytes
    const FastMixForm* form;
};

// True when this processor runs VectorMixAdd.
bool VectorMixerAvailable();

// Adds the voices' contributions (table units) to left and right, frames long each:
// exactly the sums of their tables' entries. Allocates nothing. Needs VectorMixerAvailable().
void VectorMixAdd(const VectorVoice* voices, std::size_t count, std::size_t frames, std::int64_t* left,
                  std::int64_t* right);

// Writes RoundMixSum of left and right, interleaved. Needs VectorMixerAvailable().
void VectorRoundMix(const std::int64_t* left, const std::int64_t* right, std::size_t frames, std::int16_t* out);
