// The vector mixer: adds many voices at once, with a kernel chosen at run time from
// those built for the target's processor (vector_kernel_list.h). On x86-64, AVX-512
// (VBMI + VNNI): byte permutes for the remainders, 4-voice dot products for the gains,
// from each voice's byte form; AVX2: 2-voice 16-bit dot products for the gains and
// rounding high multiplies for the remainders, from the word form; in WebAssembly,
// SIMD128 does the same as AVX2, eight frames at a time. The bank mixes from its tables
// where the processor runs none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "sound/mix_fast_form.h"
#include "sound/mix_table.h"

// A voice as the vector mixer reads it: one source byte per output frame.
struct VectorVoice {
    const std::uint8_t* bytes;  // at least `frames` readable bytes
    const FastMixForm* form;    // FormFits the kernel
};

// True when the kernel is built for this target and this processor runs it.
bool VectorKernelRuns(VectorKernel kernel);

// The fastest kernel this processor runs, if any. Where both run, the first call times
// them (under a millisecond) and every later call gives the same answer.
std::optional<VectorKernel> FastestVectorKernel();

// True when the kernel can mix a voice of this form.
inline bool FormFits(VectorKernel kernel, const FastMixForm& form) {
    return ReadsByteForm(kernel) ? form.usable : form.wordUsable;
}

// Adds the voices' contributions (table units) to left and right, frames long each:
// exactly the sums of their tables' entries. Allocates nothing. Needs VectorKernelRuns.
void VectorMixAdd(VectorKernel kernel, const VectorVoice* voices, std::size_t count,
                  std::size_t frames, std::int64_t* left, std::int64_t* right);

// Writes RoundMixSum of left and right, interleaved. Needs VectorKernelRuns.
void VectorRoundMix(VectorKernel kernel, const std::int64_t* left, const std::int64_t* right,
                    std::size_t frames, std::int16_t* out);
// The same, adding what saturation took to the meter.
void VectorRoundMix(VectorKernel kernel, const std::int64_t* left, const std::int64_t* right,
                    std::size_t frames, std::int16_t* out, ClipMeter& meter);
