// The WebAssembly kernel list, built only with SIMD128: a module that has its
// instructions does not load on a host without them, so where it runs, the kernel runs.
#include "sound/vector_kernel_list.h"
#include "sound/wasm32/simd128_kernel.h"

namespace {

bool Simd128Runs() {
    return true;
}

constexpr VectorKernelEntry kKernels[] = {
    {VectorKernel::Simd128, &Simd128Runs, &Simd128MixAdd, &Simd128RoundMix, nullptr},
};

}  // namespace

std::span<const VectorKernelEntry> BuiltVectorKernels() {
    return kKernels;
}
