// The x86-64 kernel list: AVX-512 and AVX2, each run where the processor says it has
// the instructions.
#include "sound/vector_kernel_list.h"
#include "sound/x86_64/x86_kernels.h"

namespace {

bool Avx512Runs() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
           __builtin_cpu_supports("avx512vnni");
}

bool Avx2Runs() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

// The AVX-512 kernel rounds; the meter reads the sums after it.
void Avx512RoundMixMetered(const std::int64_t* left, const std::int64_t* right, std::size_t frames,
                           std::int16_t* out, ClipMeter& meter) {
    Avx512RoundMix(left, right, frames, out);
    for (std::size_t i = 0; i < frames; ++i) {
        meter.Add(RoundMixSumWide(left[i]));
        meter.Add(RoundMixSumWide(right[i]));
    }
}

constexpr VectorKernelEntry kKernels[] = {
    {VectorKernel::Avx512, &Avx512Runs, &Avx512MixAdd, &Avx512RoundMix, &Avx512RoundMixMetered},
    {VectorKernel::Avx2, &Avx2Runs, &Avx2MixAdd, &Avx2RoundMix, &Avx2RoundMixMetered},
};

}  // namespace

std::span<const VectorKernelEntry> BuiltVectorKernels() {
    return kKernels;
}
