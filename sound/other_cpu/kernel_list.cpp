// The kernel list of every processor without vector kernels of ours: none, so the bank
// mixes from its tables (the same integers).
#include "sound/vector_kernel_list.h"

std::span<const VectorKernelEntry> BuiltVectorKernels() {
    return {};
}
