// The AVX2 kernel: voices in pairs, each frame's two bytes as 16-bit t = 128 - b side
// by side, so one multiply-add gives both voices' gains; a rounding high multiply per
// voice gives its remainder. Sums per pass: 2 x gain + remainder, as the word form says.
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "sound/mix_table.h"
#include "sound/x86_64/x86_kernels.h"

#define ZQK_AVX2 __attribute__((target("avx2")))

namespace {

// Frames per pass over the voices: the block's sums of both channels take 6 of the 16
// registers; a longer block would spill them.
constexpr std::size_t kBlock = 16;
constexpr std::size_t kFetchEvery = 64 / kBlock;  // blocks per 64 bytes of a row
constexpr std::size_t kPrefetch = 128;            // bytes ahead
// A voice adds at most 2^23 to a frame, its remainder at most 128, so the 32-bit totals
// and 16-bit remainder sums of 255 voices fit. Even, for the pairs.
constexpr std::size_t kRunVoices = 254;

// Two voices mixed together. The odd one out of a run gets a partner of zero weights
// that reads its row (every row is readable for the whole mix).
struct Pair {
    const std::uint8_t* rows[2];
    std::uint32_t gain[2];     // [channel]: the two voices' gain weights, first in the low half
    std::uint32_t rest[2][2];  // [channel][voice]: the voice's rest weight in both halves
};

std::uint32_t Halves(std::int16_t low, std::int16_t high) {
    return std::uint32_t{static_cast<std::uint16_t>(low)} |
           (std::uint32_t{static_cast<std::uint16_t>(high)} << 16);
}

Pair MakePair(const VectorVoice& a, const VectorVoice* b) {
    Pair pair{};
    pair.rows[0] = a.bytes;
    pair.rows[1] = b ? b->bytes : a.bytes;
    for (int c = 0; c < 2; ++c) {
        const std::int16_t gainB = b ? b->form->gainWeight[c] : std::int16_t{0};
        const std::int16_t restB = b ? b->form->restWeight[c] : std::int16_t{0};
        pair.gain[c] = Halves(a.form->gainWeight[c], gainB);
        pair.rest[c][0] = Halves(a.form->restWeight[c], a.form->restWeight[c]);
        pair.rest[c][1] = Halves(restB, restB);
    }
    return pair;
}

// One block's sums per channel: gains in the order the 16-bit unpacks leave them
// (frames 0-3 and 8-11, then 4-7 and 12-15), remainders in frame order.
struct BlockSums {
    __m256i gain[2][2];
    __m256i rest[2];
};

ZQK_AVX2 inline __m256i Weights(std::uint32_t halves) {
    return _mm256_set1_epi32(static_cast<int>(halves));
}

ZQK_AVX2 inline __m256i Centred(const std::uint8_t* bytes) {
    const __m256i wide =
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
    return _mm256_sub_epi16(_mm256_set1_epi16(128), wide);
}

// Many rows are read side by side: fetch ahead, the hardware prefetcher loses track. The
// address may lie past the row, so it is formed as an integer, not by pointer arithmetic.
inline void FetchAhead(const std::uint8_t* row) {
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(row) + kPrefetch),
                 _MM_HINT_T0);
}

template <bool kFetch>
ZQK_AVX2 inline BlockSums SumBlock(const Pair* pairs, std::size_t count, std::size_t at) {
    __m256i gainL0 = _mm256_setzero_si256(), gainL1 = gainL0, gainR0 = gainL0, gainR1 = gainL0;
    __m256i restL = gainL0, restR = gainL0;
    // Two pairs a turn: g++ copies each sum to its register once a turn.
#pragma GCC unroll 2
    for (std::size_t p = 0; p < count; ++p) {
        const Pair& pair = pairs[p];
        const std::uint8_t* a = pair.rows[0] + at;
        const std::uint8_t* b = pair.rows[1] + at;
        if constexpr (kFetch) {
            FetchAhead(a);
            FetchAhead(b);
        }
        const __m256i ta = Centred(a);
        const __m256i tb = Centred(b);
        const __m256i low = _mm256_unpacklo_epi16(ta, tb);
        const __m256i high = _mm256_unpackhi_epi16(ta, tb);
        const __m256i gL = Weights(pair.gain[0]);
        gainL0 = _mm256_add_epi32(gainL0, _mm256_madd_epi16(low, gL));
        gainL1 = _mm256_add_epi32(gainL1, _mm256_madd_epi16(high, gL));
        const __m256i gR = Weights(pair.gain[1]);
        gainR0 = _mm256_add_epi32(gainR0, _mm256_madd_epi16(low, gR));
        gainR1 = _mm256_add_epi32(gainR1, _mm256_madd_epi16(high, gR));
        restL = _mm256_add_epi16(restL, _mm256_mulhrs_epi16(ta, Weights(pair.rest[0][0])));
        restL = _mm256_add_epi16(restL, _mm256_mulhrs_epi16(tb, Weights(pair.rest[0][1])));
        restR = _mm256_add_epi16(restR, _mm256_mulhrs_epi16(ta, Weights(pair.rest[1][0])));
        restR = _mm256_add_epi16(restR, _mm256_mulhrs_epi16(tb, Weights(pair.rest[1][1])));
    }
    return {{{gainL0, gainL1}, {gainR0, gainR1}}, {restL, restR}};
}

ZQK_AVX2 inline __m256i Widened(__m128i v) {
    return _mm256_cvtepi32_epi64(v);
}

// Adds frames first..15 of the block's totals to out[c] + at.
ZQK_AVX2 inline void AddBlock(const BlockSums& sums, std::size_t at, std::size_t first,
                              std::int64_t* const out[2]) {
#pragma GCC unroll 2
    for (int c = 0; c < 2; ++c) {
        // The remainders sign-extended into the gains' order; the totals fit 32 bits.
        const __m256i restLow =
            _mm256_srai_epi32(_mm256_unpacklo_epi16(sums.rest[c], sums.rest[c]), 16);
        const __m256i restHigh =
            _mm256_srai_epi32(_mm256_unpackhi_epi16(sums.rest[c], sums.rest[c]), 16);
        const __m256i low = _mm256_add_epi32(_mm256_slli_epi32(sums.gain[c][0], 1), restLow);
        const __m256i high = _mm256_add_epi32(_mm256_slli_epi32(sums.gain[c][1], 1), restHigh);
        const __m256i head = _mm256_permute2x128_si256(low, high, 0x20);  // frames 0-7
        const __m256i tail = _mm256_permute2x128_si256(low, high, 0x31);  // frames 8-15
        std::int64_t* dst = out[c] + at;
        if (first == 0) {
            const __m256i totals[4] = {
                Widened(_mm256_castsi256_si128(head)), Widened(_mm256_extracti128_si256(head, 1)),
                Widened(_mm256_castsi256_si128(tail)), Widened(_mm256_extracti128_si256(tail, 1))};
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) {
                __m256i* at4 = reinterpret_cast<__m256i*>(dst + 4 * k);
                _mm256_storeu_si256(at4, _mm256_add_epi64(_mm256_loadu_si256(at4), totals[k]));
            }
        } else {
            alignas(32) std::int32_t totals[kBlock];
            _mm256_store_si256(reinterpret_cast<__m256i*>(totals), head);
            _mm256_store_si256(reinterpret_cast<__m256i*>(totals + 8), tail);
            for (std::size_t i = first; i < kBlock; ++i) dst[i] += totals[i];
        }
    }
}

template <bool kFetch>
ZQK_AVX2 void MixBlock(const Pair* pairs, std::size_t count, std::size_t at, std::size_t first,
                       std::int64_t* const out[2]) {
    AddBlock(SumBlock<kFetch>(pairs, count, at), at, first, out);
}

}  // namespace

void Avx2MixAdd(const VectorVoice* voices, std::size_t count, std::size_t frames,
                std::int64_t* left, std::int64_t* right) {
    if (frames < kBlock) {
        // Too short for one block: the same integers, a voice at a time.
        for (std::size_t v = 0; v < count; ++v) {
            for (std::size_t i = 0; i < frames; ++i) {
                left[i] += WordMixContribution(*voices[v].form, 0, voices[v].bytes[i]);
                right[i] += WordMixContribution(*voices[v].form, 1, voices[v].bytes[i]);
            }
        }
        return;
    }
    std::int64_t* const out[2] = {left, right};
    std::array<Pair, kRunVoices / 2> pairs;
    while (count > 0) {
        const std::size_t take = std::min(count, kRunVoices);
        const std::size_t pairCount = (take + 1) / 2;
        for (std::size_t p = 0; p < pairCount; ++p)
            pairs[p] = MakePair(voices[2 * p], 2 * p + 1 < take ? &voices[2 * p + 1] : nullptr);
        std::size_t at = 0;
        for (std::size_t block = 0; at + kBlock <= frames; at += kBlock, ++block) {
            if (block % kFetchEvery == 0) {
                MixBlock<true>(pairs.data(), pairCount, at, 0, out);
            } else {
                MixBlock<false>(pairs.data(), pairCount, at, 0, out);
            }
        }
        // The rest: the block that ends at the last frame, adding just the frames not yet added,
        // so no row is read past its end.
        if (at < frames)
            MixBlock<false>(pairs.data(), pairCount, frames - kBlock, at - (frames - kBlock), out);
        voices += take;
        count -= take;
    }
}

// Four frames of both channels as 32-bit (sum + 128) >> 8, left in the low and right in
// the high half of each frame's 64 bits. Logical shifts keep those 32 bits exact while
// the rounded value fits them (|sum| < 2^38, far beyond any mix of the bank's voices).
ZQK_AVX2 inline __m256i Rounded(const std::int64_t* left, const std::int64_t* right) {
    const __m256i half = _mm256_set1_epi64x(kMixFraction / 2);
    const __m256i l =
        _mm256_add_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(left)), half);
    const __m256i r =
        _mm256_add_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(right)), half);
    return _mm256_blend_epi32(_mm256_srli_epi64(l, 8), _mm256_slli_epi64(r, 24), 0xAA);
}

// RoundMixSum eight frames at a time: the signed pack saturates to 16 bits. Metered, the
// rounded values' extremes and those beyond 16 bits are kept on the way (a lane counts
// at most frames / 4 of them).
template <bool kMeter>
ZQK_AVX2 void RoundMix(const std::int64_t* left, const std::int64_t* right, std::size_t frames,
                       std::int16_t* out, ClipMeter* meter) {
    const __m256i top = _mm256_set1_epi32(32767), bottom = _mm256_set1_epi32(-32768);
    __m256i high = _mm256_setzero_si256(), low = high, over = high;
    std::size_t i = 0;
    for (; i + 8 <= frames; i += 8) {
        const __m256i a = Rounded(left + i, right + i), b = Rounded(left + i + 4, right + i + 4);
        if constexpr (kMeter) {
            high = _mm256_max_epi32(high, _mm256_max_epi32(a, b));
            low = _mm256_min_epi32(low, _mm256_min_epi32(a, b));
            over = _mm256_sub_epi32(over, _mm256_cmpgt_epi32(a, top));
            over = _mm256_sub_epi32(over, _mm256_cmpgt_epi32(b, top));
            over = _mm256_sub_epi32(over, _mm256_cmpgt_epi32(bottom, a));
            over = _mm256_sub_epi32(over, _mm256_cmpgt_epi32(bottom, b));
        }
        const __m256i packed = _mm256_packs_epi32(a, b);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * i),
                            _mm256_permute4x64_epi64(packed, 0xD8));
    }
    if constexpr (kMeter) {
        alignas(32) std::int32_t h[8], l[8], o[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(h), high);
        _mm256_store_si256(reinterpret_cast<__m256i*>(l), low);
        _mm256_store_si256(reinterpret_cast<__m256i*>(o), over);
        for (int k = 0; k < 8; ++k) {
            meter->high = std::max(meter->high, h[k]);
            meter->low = std::min(meter->low, l[k]);
            meter->clipped += static_cast<std::uint32_t>(o[k]);
        }
    }
    for (; i < frames; ++i) {
        out[2 * i] = RoundMixSum(left[i]);
        out[2 * i + 1] = RoundMixSum(right[i]);
        if constexpr (kMeter) {
            meter->Add(RoundMixSumWide(left[i]));
            meter->Add(RoundMixSumWide(right[i]));
        }
    }
}

ZQK_AVX2 void Avx2RoundMix(const std::int64_t* left, const std::int64_t* right, std::size_t frames,
                           std::int16_t* out) {
    RoundMix<false>(left, right, frames, out, nullptr);
}

ZQK_AVX2 void Avx2RoundMixMetered(const std::int64_t* left, const std::int64_t* right,
                                  std::size_t frames, std::int16_t* out, ClipMeter& meter) {
    RoundMix<true>(left, right, frames, out, &meter);
}
