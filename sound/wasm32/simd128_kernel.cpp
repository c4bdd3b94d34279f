// The WebAssembly SIMD128 kernel, from the word form, as the AVX2 kernel but eight frames
// at a time: voices in pairs, each frame's two t = 128 - b side by side, so one dot
// product gives both voices' gains; a rounding Q15 multiply per voice gives its
// remainder. Sums per pass: 2 x gain + remainder, as the word form says.
#include "sound/wasm32/simd128_kernel.h"

#include <wasm_simd128.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "sound/mix_table.h"

namespace {

// Frames per pass over the voices: 128-bit vectors of 16-bit t. The block's sums of both
// channels take 6 vectors; a longer block would not stay in the host's registers.
constexpr std::size_t kBlock = 8;
// A voice adds at most 2^23 to a frame, its remainder at most 128, so the 32-bit totals
// and 16-bit remainder sums of 255 voices fit. Even, for the pairs.
constexpr std::size_t kRunVoices = 254;

// Two voices mixed together. The odd one out of a run gets a partner of zero weights
// that reads its row (every row is readable for the whole mix).
struct Pair {
    const std::uint8_t* rows[2];
    v128_t gain[2];     // [channel]: the two voices' gain weights, alternating
    v128_t rest[2][2];  // [channel][voice]: the voice's rest weight in every lane
};

Pair MakePair(const VectorVoice& a, const VectorVoice* b) {
    Pair pair{};
    pair.rows[0] = a.bytes;
    pair.rows[1] = b ? b->bytes : a.bytes;
    for (int c = 0; c < 2; ++c) {
        const std::int16_t gainA = a.form->gainWeight[c];
        const std::int16_t gainB = b ? b->form->gainWeight[c] : std::int16_t{0};
        pair.gain[c] = wasm_i16x8_make(gainA, gainB, gainA, gainB, gainA, gainB, gainA, gainB);
        pair.rest[c][0] = wasm_i16x8_splat(a.form->restWeight[c]);
        pair.rest[c][1] = wasm_i16x8_splat(b ? b->form->restWeight[c] : std::int16_t{0});
    }
    return pair;
}

// One block's sums per channel: gains of frames 0-3 and 4-7, remainders in frame order.
struct BlockSums {
    v128_t gain[2][2];
    v128_t rest[2];
};

inline v128_t Centred(const std::uint8_t* bytes) {
    return wasm_i16x8_sub(wasm_i16x8_splat(128), wasm_u16x8_load8x8(bytes));
}

// t x D is at most 128 x 32768 in size: the saturating multiply never saturates, and
// rounds as the word form does.
inline BlockSums SumBlock(const Pair* pairs, std::size_t count, std::size_t at) {
    v128_t gainL0 = wasm_i32x4_splat(0), gainL1 = gainL0, gainR0 = gainL0, gainR1 = gainL0;
    v128_t restL = gainL0, restR = gainL0;
    for (std::size_t p = 0; p < count; ++p) {
        const Pair& pair = pairs[p];
        const v128_t ta = Centred(pair.rows[0] + at);
        const v128_t tb = Centred(pair.rows[1] + at);
        const v128_t low = wasm_i16x8_shuffle(ta, tb, 0, 8, 1, 9, 2, 10, 3, 11);
        const v128_t high = wasm_i16x8_shuffle(ta, tb, 4, 12, 5, 13, 6, 14, 7, 15);
        gainL0 = wasm_i32x4_add(gainL0, wasm_i32x4_dot_i16x8(low, pair.gain[0]));
        gainL1 = wasm_i32x4_add(gainL1, wasm_i32x4_dot_i16x8(high, pair.gain[0]));
        gainR0 = wasm_i32x4_add(gainR0, wasm_i32x4_dot_i16x8(low, pair.gain[1]));
        gainR1 = wasm_i32x4_add(gainR1, wasm_i32x4_dot_i16x8(high, pair.gain[1]));
        restL = wasm_i16x8_add(restL, wasm_i16x8_q15mulr_sat(ta, pair.rest[0][0]));
        restL = wasm_i16x8_add(restL, wasm_i16x8_q15mulr_sat(tb, pair.rest[0][1]));
        restR = wasm_i16x8_add(restR, wasm_i16x8_q15mulr_sat(ta, pair.rest[1][0]));
        restR = wasm_i16x8_add(restR, wasm_i16x8_q15mulr_sat(tb, pair.rest[1][1]));
    }
    return {{{gainL0, gainL1}, {gainR0, gainR1}}, {restL, restR}};
}

inline void AddWide(std::int64_t* dst, v128_t totals) {
    wasm_v128_store(dst, wasm_i64x2_add(wasm_v128_load(dst), wasm_i64x2_extend_low_i32x4(totals)));
    wasm_v128_store(dst + 2,
                    wasm_i64x2_add(wasm_v128_load(dst + 2), wasm_i64x2_extend_high_i32x4(totals)));
}

// Adds frames first..7 of the block's totals to out[c] + at. The totals fit 32 bits.
inline void AddBlock(const BlockSums& sums, std::size_t at, std::size_t first,
                     std::int64_t* const out[2]) {
    for (int c = 0; c < 2; ++c) {
        const v128_t head = wasm_i32x4_add(wasm_i32x4_shl(sums.gain[c][0], 1),
                                           wasm_i32x4_extend_low_i16x8(sums.rest[c]));
        const v128_t tail = wasm_i32x4_add(wasm_i32x4_shl(sums.gain[c][1], 1),
                                           wasm_i32x4_extend_high_i16x8(sums.rest[c]));
        std::int64_t* dst = out[c] + at;
        if (first == 0) {
            AddWide(dst, head);
            AddWide(dst + 4, tail);
        } else {
            std::int32_t totals[kBlock];
            wasm_v128_store(totals, head);
            wasm_v128_store(totals + 4, tail);
            for (std::size_t i = first; i < kBlock; ++i) dst[i] += totals[i];
        }
    }
}

// Four frames of one channel as 32-bit RoundMixSumWide: the low halves of the 64-bit
// (sum + 128) >> 8, which are the wide value's bits whatever the sum's size.
inline v128_t Rounded(const std::int64_t* sums) {
    const v128_t half = wasm_i64x2_splat(kMixFraction / 2);
    const v128_t a = wasm_u64x2_shr(wasm_i64x2_add(wasm_v128_load(sums), half), 8);
    const v128_t b = wasm_u64x2_shr(wasm_i64x2_add(wasm_v128_load(sums + 2), half), 8);
    return wasm_i32x4_shuffle(a, b, 0, 2, 4, 6);
}

}  // namespace

void Simd128MixAdd(const VectorVoice* voices, std::size_t count, std::size_t frames,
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
        for (; at + kBlock <= frames; at += kBlock)
            AddBlock(SumBlock(pairs.data(), pairCount, at), at, 0, out);
        // The rest: the block that ends at the last frame, adding just the frames not yet added,
        // so no row is read past its end.
        if (at < frames) {
            const std::size_t last = frames - kBlock;
            AddBlock(SumBlock(pairs.data(), pairCount, last), last, at - last, out);
        }
        voices += take;
        count -= take;
    }
}

// RoundMixSum eight frames at a time: the signed narrowing saturates to 16 bits. No
// metered form: the module's users do not meter, and the mixer meters the sums for those
// that do (the tests).
void Simd128RoundMix(const std::int64_t* left, const std::int64_t* right, std::size_t frames,
                     std::int16_t* out) {
    std::size_t i = 0;
    for (; i + 4 <= frames; i += 4) {
        const v128_t l = Rounded(left + i), r = Rounded(right + i);
        const v128_t a = wasm_i32x4_shuffle(l, r, 0, 4, 1, 5);  // frames 0-1, interleaved
        const v128_t b = wasm_i32x4_shuffle(l, r, 2, 6, 3, 7);  // frames 2-3
        wasm_v128_store(out + 2 * i, wasm_i16x8_narrow_i32x4(a, b));
    }
    for (; i < frames; ++i) {
        out[2 * i] = RoundMixSum(left[i]);
        out[2 * i + 1] = RoundMixSum(right[i]);
    }
}
