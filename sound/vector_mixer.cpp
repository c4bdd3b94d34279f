#include "sound/vector_mixer.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "sound/mix_table.h"
#include "sound/vector_kernel_list.h"

namespace {

const VectorKernelEntry* Find(VectorKernel kernel) {
    for (const VectorKernelEntry& entry : BuiltVectorKernels()) {
        if (entry.kernel == kernel) return &entry;
    }
    return nullptr;
}

// Where several kernels run, which is quicker depends on how wide the vector units
// really are (some processors run 512-bit work in two 256-bit halves) and on the caches
// (the AVX-512 kernel reads each voice's 512-byte remainder tables): time them on a
// heavy mix, every voice with a form of its own, a few turns each, and keep the quickest
// best time (the earlier in the list on a tie).
VectorKernel QuickestKernel(const std::vector<VectorKernel>& kernels) {
    constexpr std::size_t kVoices = 96;
    constexpr std::size_t kFrames = 512;
    constexpr std::size_t kLevels = 8;
    std::vector<FastMixForm> forms(kVoices);
    std::vector<std::uint64_t> table(256);
    for (std::size_t f = 0; f < kLevels; ++f) {
        BuildMixTable(-150 * std::int32_t(f), 320 * std::int32_t(f) - 1280, table.data());
        BuildFastMixForm(table.data(), forms[f]);
    }
    for (std::size_t v = kLevels; v < kVoices; ++v) forms[v] = forms[v % kLevels];
    std::vector<std::uint8_t> bytes(kVoices * kFrames);
    std::uint32_t noise = 12345;
    for (std::uint8_t& b : bytes) {
        noise = noise * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(noise >> 24);
    }
    std::vector<VectorVoice> voices;
    for (std::size_t v = 0; v < kVoices; ++v) {
        const auto fits = [&](VectorKernel k) { return FormFits(k, forms[v]); };
        if (std::all_of(kernels.begin(), kernels.end(), fits))
            voices.push_back({&bytes[v * kFrames], &forms[v]});
    }
    std::vector<std::int64_t> left(kFrames), right(kFrames);
    std::vector<std::chrono::nanoseconds> best(kernels.size(), std::chrono::nanoseconds::max());
    for (int turn = 0; turn < 8; ++turn) {
        for (std::size_t k = 0; k < kernels.size(); ++k) {
            const auto start = std::chrono::steady_clock::now();
            VectorMixAdd(kernels[k], voices.data(), voices.size(), kFrames, left.data(),
                         right.data());
            best[k] = std::min(best[k], std::chrono::steady_clock::now() - start);
        }
    }
    return kernels[std::size_t(std::min_element(best.begin(), best.end()) - best.begin())];
}

std::optional<VectorKernel> ChooseKernel() {
    std::vector<VectorKernel> running;
    for (const VectorKernelEntry& entry : BuiltVectorKernels()) {
        if (entry.runs()) running.push_back(entry.kernel);
    }
    if (running.empty()) return std::nullopt;
    // Asked of the list, not of `running`, so that a target with one kernel (WebAssembly)
    // links no timing code.
    if (running.size() == 1 || BuiltVectorKernels().size() == 1) return running.front();
    return QuickestKernel(running);
}

}  // namespace

bool VectorKernelRuns(VectorKernel kernel) {
    const VectorKernelEntry* entry = Find(kernel);
    return entry != nullptr && entry->runs();
}

std::optional<VectorKernel> FastestVectorKernel() {
    // Timed once a process: the processor does not change under it.
    static const std::optional<VectorKernel> fastest = ChooseKernel();
    return fastest;
}

void VectorMixAdd(VectorKernel kernel, const VectorVoice* voices, std::size_t count,
                  std::size_t frames, std::int64_t* left, std::int64_t* right) {
    Find(kernel)->mixAdd(voices, count, frames, left, right);
}

void VectorRoundMix(VectorKernel kernel, const std::int64_t* left, const std::int64_t* right,
                    std::size_t frames, std::int16_t* out) {
    Find(kernel)->roundMix(left, right, frames, out);
}

void VectorRoundMix(VectorKernel kernel, const std::int64_t* left, const std::int64_t* right,
                    std::size_t frames, std::int16_t* out, ClipMeter& meter) {
    const VectorKernelEntry* entry = Find(kernel);
    if (entry->roundMixMetered != nullptr) {
        entry->roundMixMetered(left, right, frames, out, meter);
        return;
    }
    // A kernel without a metered form rounds, and the sums are metered here.
    entry->roundMix(left, right, frames, out);
    for (std::size_t i = 0; i < frames; ++i) {
        meter.Add(RoundMixSumWide(left[i]));
        meter.Add(RoundMixSumWide(right[i]));
    }
}
