// The AVX-512 kernel (VBMI + VNNI): voices in groups of four, their bytes transposed so
// one dot product adds four voices' gains; byte permutes look up their remainders.
#include "sound/x86_64/x86_kernels.h"

// g++ 12's AVX-512 headers fill "undefined" vectors by self-assignment, which its own
// uninitialised-use warnings flag inside every inlined intrinsic.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <algorithm>
#include <array>

#include "sound/mix_table.h"

#define ZQK_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vnni")))

namespace {

// A block of 64 frames fills one 512-bit register per voice, one byte per frame, so a row is a
// single masked load.
constexpr std::size_t kBlock = 64;             // frames per pass over the voices
constexpr std::size_t kGroup = 4;              // voices per dot product
// One byte per frame, so 128 bytes is two blocks ahead of the row being read.
constexpr std::size_t kPrefetch = 2 * kBlock;  // bytes ahead

// Its fields are value-initialised, and it stands in for absent voices in the last, partly filled
// group.
const FastMixForm kSilentForm{};

// One 4-voice group's bytes per output frame: lane d of 128-bit lane L of Z[k] holds
// frame 16L + 4k + d, with one byte per voice.
struct Quad {
    __m512i z[4];
};

// Byte unpacks pair voices 0/1 and 2/3, and word unpacks then join the pairs. Each 32-bit lane
// ends up holding frame d's bytes of voices 0, 1, 2, 3 in that byte order, all within a 128-bit
// lane.
ZQK_AVX512 inline Quad Transpose(__m512i x0, __m512i x1, __m512i x2, __m512i x3) {
    const __m512i a = _mm512_unpacklo_epi8(x0, x1);
    const __m512i b = _mm512_unpackhi_epi8(x0, x1);
    const __m512i c = _mm512_unpacklo_epi8(x2, x3);
    const __m512i d = _mm512_unpackhi_epi8(x2, x3);
    return {{_mm512_unpacklo_epi16(a, c), _mm512_unpackhi_epi16(a, c), _mm512_unpacklo_epi16(b, d),
             _mm512_unpackhi_epi16(b, d)}};
}

// The signed remainders of 64 bytes from a 256-entry table.
ZQK_AVX512 inline __m512i Rest(const std::int8_t* table, __m512i bytes, __mmask64 upper) {
    // These aligned loads need each 256-byte table to start on a 64-byte boundary.
    const __m512i t0 = _mm512_load_si512(table);
    const __m512i t1 = _mm512_load_si512(table + 64);
    const __m512i t2 = _mm512_load_si512(table + 128);
    const __m512i t3 = _mm512_load_si512(table + 192);
    // Each permute indexes 128 table bytes with the low seven bits of each byte, and the blend
    // picks the upper 128 entries where the byte's top bit is set.
    return _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(t0, bytes, t1),
                                  _mm512_permutex2var_epi8(t2, bytes, t3));
}

// Gains of a 4-voice group as dot-product weights: [channel][high], one byte per voice.
struct GroupWeights {
    std::uint32_t w[2][2];
};

GroupWeights PackWeights(const FastMixForm* const f[kGroup]) {
    GroupWeights g{};
    for (int c = 0; c < 2; ++c) {
        for (std::size_t i = 0; i < kGroup; ++i) {
            // Voice i's weight goes in byte i, matching the byte in which Transpose places voice
            // i's sample, so each dpbusd pairs every gain with its own voice.
            g.w[c][1] |= std::uint32_t{f[i]->hi[c]} << (8 * i);
            g.w[c][0] |= std::uint32_t{f[i]->lo[c]} << (8 * i);
        }
    }
    return g;
}

// Accumulators of one block: [channel][high][k], the dot products weighted 256 (high) and 1.
struct BlockSums {
    __m512i acc[2][2][4];
};

ZQK_AVX512 inline void AddGroup(BlockSums& sums, const std::uint8_t* const rows[kGroup],
                                const FastMixForm* const form[kGroup], const GroupWeights& weights,
                                __mmask64 live) {
    // Masked-off frames and empty lanes read 0x80, which the xor below turns into sample 0.
    const __m512i silence = _mm512_set1_epi8(static_cast<char>(0x80));
    const __m512i ones = _mm512_set1_epi8(1);
    __m512i bytes[kGroup];
    __mmask64 upper[kGroup];
#pragma GCC unroll 4
    for (std::size_t i = 0; i < kGroup; ++i) {
        bytes[i] = _mm512_mask_loadu_epi8(silence, rows[i] ? live : 0, rows[i]);
        // Many voices are read side by side: fetch ahead, the hardware prefetcher loses track.
        // (An empty lane has no row; no address may be formed from its null pointer.)
        if (rows[i] != nullptr)
            _mm_prefetch(reinterpret_cast<const char*>(rows[i] + kPrefetch), _MM_HINT_T0);
        // The top bit of each raw byte tells Rest which half of the table holds its entry.
        upper[i] = _mm512_movepi8_mask(bytes[i]);
    }
    const Quad s =
        Transpose(_mm512_xor_si512(bytes[0], silence), _mm512_xor_si512(bytes[1], silence),
                  _mm512_xor_si512(bytes[2], silence), _mm512_xor_si512(bytes[3], silence));
#pragma GCC unroll 2
    for (int c = 0; c < 2; ++c) {
        const __m512i wHigh = _mm512_set1_epi32(static_cast<int>(weights.w[c][1]));
        const __m512i wLow = _mm512_set1_epi32(static_cast<int>(weights.w[c][0]));
        const Quad r = Transpose(
            Rest(form[0]->rest[c], bytes[0], upper[0]), Rest(form[1]->rest[c], bytes[1], upper[1]),
            Rest(form[2]->rest[c], bytes[2], upper[2]), Rest(form[3]->rest[c], bytes[3], upper[3]));
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            // dpbusd treats the weights as unsigned and the samples as signed. Per frame, high
            // gains sum hi_i·s_i over the four voices, and low gains sum lo_i·s_i plus each
            // voice's table remainder. MixBlock later combines them as 256·high + low.
            sums.acc[c][1][k] = _mm512_dpbusd_epi32(sums.acc[c][1][k], wHigh, s.z[k]);
            sums.acc[c][0][k] = _mm512_dpbusd_epi32(sums.acc[c][0][k], wLow, s.z[k]);
            sums.acc[c][0][k] = _mm512_dpbusd_epi32(sums.acc[c][0][k], ones, r.z[k]);
        }
    }
}

struct Group {
    const std::uint8_t* rows[kGroup];
    const FastMixForm* form[kGroup];
    GroupWeights weights;
};

// Back from Transpose's order: Z[j] holds frames 16j .. 16j + 15.
ZQK_AVX512 inline Quad InFrameOrder(const __m512i (&z)[4]) {
    const __m512i t0 = _mm512_shuffle_i32x4(z[0], z[1], 0x44);
    const __m512i t1 = _mm512_shuffle_i32x4(z[0], z[1], 0xEE);
    const __m512i t2 = _mm512_shuffle_i32x4(z[2], z[3], 0x44);
    const __m512i t3 = _mm512_shuffle_i32x4(z[2], z[3], 0xEE);
    return {{_mm512_shuffle_i32x4(t0, t2, 0x88), _mm512_shuffle_i32x4(t0, t2, 0xDD),
             _mm512_shuffle_i32x4(t1, t3, 0x88), _mm512_shuffle_i32x4(t1, t3, 0xDD)}};
}

ZQK_AVX512 void MixBlock(const Group* groups, std::size_t groupCount, std::size_t at, std::size_t n,
                         std::int64_t* const out[2]) {
    // Shifting a 64-bit one by 64 is undefined, so a full block takes the all-ones mask directly;
    // for n = 10 the mask is the low 10 bits.
    const __mmask64 live = n == kBlock ? ~__mmask64{0} : ((__mmask64{1} << n) - 1);
    BlockSums sums;
#pragma GCC unroll 16
    // i / 8 is the channel, (i / 4) % 2 is high or low, and i % 4 is k.
    for (int i = 0; i < 16; ++i) sums.acc[i / 8][(i / 4) % 2][i % 4] = _mm512_setzero_si512();
    for (std::size_t g = 0; g < groupCount; ++g) {
        const Group& group = groups[g];
        const std::uint8_t* rows[kGroup];
#pragma GCC unroll 4
        for (std::size_t i = 0; i < kGroup; ++i)
            rows[i] = group.rows[i] ? group.rows[i] + at : nullptr;
        AddGroup(sums, rows, group.form, group.weights, live);
    }
#pragma GCC unroll 2
    for (int c = 0; c < 2; ++c) {
        const Quad high = InFrameOrder(sums.acc[c][1]);
        const Quad low = InFrameOrder(sums.acc[c][0]);
        // Only 16-frame runs that start before n are written; for n = 10 that is j = 0 alone.
        for (std::size_t j = 0; j < 4 && 16 * j < n; ++j) {
#pragma GCC unroll 2
            for (int half = 0; half < 2; ++half) {
                const std::size_t first = 16 * j + 8 * std::size_t(half);
                if (first >= n) break;
                const __m512i h =
                    _mm512_cvtepi32_epi64(half ? _mm512_extracti64x4_epi64(high.z[j], 1)
                                               : _mm512_castsi512_si256(high.z[j]));
                const __m512i l =
                    _mm512_cvtepi32_epi64(half ? _mm512_extracti64x4_epi64(low.z[j], 1)
                                               : _mm512_castsi512_si256(low.z[j]));
                // For n = 10, half 0 keeps all 8 frames, and half 1 (first = 8) keeps mask 0x3.
                const __mmask8 keep = n - first >= 8
                                          ? __mmask8{0xFF}
                                          : static_cast<__mmask8>((1u << (n - first)) - 1);
                std::int64_t* dst = out[c] + at + first;
                // The masked load reads and the masked store writes only frames below n, so out
                // need not extend past the last frame. The sum is added to what is already there
                // rather than replacing it.
                const __m512i sum = _mm512_add_epi64(_mm512_maskz_loadu_epi64(keep, dst),
                                                     _mm512_add_epi64(_mm512_slli_epi64(h, 8), l));
                _mm512_mask_storeu_epi64(dst, keep, sum);
            }
        }
    }
}

}  // namespace

void Avx512MixAdd(const VectorVoice* voices, std::size_t count, std::size_t frames,
                  std::int64_t* left, std::int64_t* right) {
    std::int64_t* const sums[2] = {left, right};
    constexpr std::size_t kMaxGroups = 128;
    std::array<Group, kMaxGroups> groups;
    while (count > 0) {
        // Voices are taken 512 at a time. For 600 voices that is 128 groups, then 88 voices in 22
        // groups, and each batch adds into the same sums.
        const std::size_t take = std::min(count, kMaxGroups * kGroup);
        const std::size_t groupCount = (take + kGroup - 1) / kGroup;
        for (std::size_t g = 0; g < groupCount; ++g) {
            Group& group = groups[g];
            for (std::size_t i = 0; i < kGroup; ++i) {
                const std::size_t v = g * kGroup + i;
                // Slots past take get no row and the silent form, so they add nothing to the high
                // and low sums.
                group.rows[i] = v < take ? voices[v].bytes : nullptr;
                group.form[i] = v < take ? voices[v].form : &kSilentForm;
            }
            group.weights = PackWeights(group.form);
        }
        for (std::size_t at = 0; at < frames; at += kBlock)
            MixBlock(groups.data(), groupCount, at, std::min(kBlock, frames - at), sums);
        voices += take;
        count -= take;
    }
}

ZQK_AVX512 void Avx512RoundMix(const std::int64_t* left, const std::int64_t* right,
                               std::size_t frames, std::int16_t* out) {
    const __m512i half = _mm512_set1_epi64(kMixFraction / 2);
    for (std::size_t i = 0; i < frames; i += 8) {
        const std::size_t n = std::min<std::size_t>(8, frames - i);
        // The last pass may cover fewer than 8 frames; with n = 3 it loads three sums per channel.
        const __mmask8 keep = static_cast<__mmask8>((1u << n) - 1);
        // (sum + 128) >> 8, then saturated: RoundMixSum eight frames at a time.
        const __m128i l = _mm512_cvtsepi64_epi16(
            _mm512_srai_epi64(_mm512_add_epi64(_mm512_maskz_loadu_epi64(keep, left + i), half), 8));
        const __m128i r = _mm512_cvtsepi64_epi16(_mm512_srai_epi64(
            _mm512_add_epi64(_mm512_maskz_loadu_epi64(keep, right + i), half), 8));
        // unpacklo interleaves frames 0 to 3 as left/right pairs and unpackhi does frames 4 to 7,
        // with the low half placed first so the output is in stereo frame order.
        const __m256i both = _mm256_set_m128i(_mm_unpackhi_epi16(l, r), _mm_unpacklo_epi16(l, r));
        // Each frame takes two int16 samples, so n = 3 stores the low six (mask 0x3F).
        _mm256_mask_storeu_epi16(out + 2 * i, static_cast<__mmask16>((1u << (2 * n)) - 1), both);
    }
}
