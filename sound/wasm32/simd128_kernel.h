// The WebAssembly SIMD128 kernel, reading the word form; kernel_list.cpp lists it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sound/mix_table.h"
#include "sound/vector_mixer.h"

void Simd128MixAdd(const VectorVoice* voices, std::size_t count, std::size_t frames,
                   std::int64_t* left, std::int64_t* right);
void Simd128RoundMix(const std::int64_t* left, const std::int64_t* right, std::size_t frames,
                     std::int16_t* out);
