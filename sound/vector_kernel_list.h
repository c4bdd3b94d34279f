// The vector kernels built for the target's processor. Each architecture has a kernel
// list of its own (x86_64/kernel_list.cpp, wasm32/kernel_list.cpp with SIMD128;
// other_cpu/kernel_list.cpp lists none), and CMake compiles the one for the target, so
// the mixer itself has no processor tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "sound/mix_table.h"
#include "sound/vector_mixer.h"

struct VectorKernelEntry {
    VectorKernel kernel;
    bool (*runs)();  // true when this processor runs it
    void (*mixAdd)(const VectorVoice* voices, std::size_t count, std::size_t frames,
                   std::int64_t* left, std::int64_t* right);
    void (*roundMix)(const std::int64_t* left, const std::int64_t* right, std::size_t frames,
                     std::int16_t* out);
    // The same, adding what saturation took to the meter; none: the mixer meters the sums
    // after roundMix (WebAssembly, where only `zqk render`'s tests meter).
    void (*roundMixMetered)(const std::int64_t* left, const std::int64_t* right, std::size_t frames,
                            std::int16_t* out, ClipMeter& meter);
};

// The kernels built, the preferred first where timing cannot tell them apart.
std::span<const VectorKernelEntry> BuiltVectorKernels();
