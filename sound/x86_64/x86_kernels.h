// The x86-64 kernels, each compiled for its own instruction set in a file of its own;
// kernel_list.cpp lists them. Each needs its processor support and voices whose forms
// it fits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sound/mix_table.h"
#include "sound/vector_mixer.h"

void Avx512MixAdd(const VectorVoice* voices, std::size_t count, std::size_t frames,
                  std::int64_t* left, std::int64_t* right);
void Avx512RoundMix(const std::int64_t* left, const std::int64_t* right, std::size_t frames,
                    std::int16_t* out);

void Avx2MixAdd(const VectorVoice* voices, std::size_t count, std::size_t frames,
                std::int64_t* left, std::int64_t* right);
// Needs |sum| < 2^38.
void Avx2RoundMix(const std::int64_t* left, const std::int64_t* right, std::size_t frames,
                  std::int16_t* out);
void Avx2RoundMixMetered(const std::int64_t* left, const std::int64_t* right, std::size_t frames,
                         std::int16_t* out, ClipMeter& meter);
