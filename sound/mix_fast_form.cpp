#include "sound/mix_fast_form.h"

#include <algorithm>
#include <cmath>

#include "sound/mix_table.h"

namespace {

std::int64_t Entry(const std::uint64_t* table, int b, int channel) {
    const std::uint64_t half = channel == 0 ? (table[b] & 0xFFFFFFFFu) : (table[b] >> 32);
    return static_cast<std::int64_t>(half) - kMixBias;
}

// Tries gain a for one channel; fills its remainders when every byte fits.
bool TryGain(const std::uint64_t* table, int channel, std::int64_t a, FastMixForm& form) {
    if (a < 0 || a > 65535) return false;
    for (int b = 0; b < 256; ++b) {
        const std::int64_t r = Entry(table, b, channel) - (b - 128) * a;
        if (r < -128 || r > 127) return false;
        form.rest[channel][b] = static_cast<std::int8_t>(r);
    }
    form.hi[channel] = static_cast<std::uint8_t>(a >> 8);
    form.lo[channel] = static_cast<std::uint8_t>(a & 0xFF);
    return true;
}

std::int32_t FloorDiv(std::int32_t a, std::int32_t b) {
    const std::int32_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int32_t CeilDiv(std::int32_t a, std::int32_t b) {
    return -FloorDiv(-a, b);
}

// Tries half gain h for one channel: each byte bounds D to an interval (its remainder r
// needs r x 2^15 - 2^14 <= t x D < (r + 1) x 2^15 - 2^14); D is taken from their meet.
bool TryHalfGain(const std::uint64_t* table, int channel, std::int64_t h, FastMixForm& form) {
    if (h < 0 || h > 32768) return false;
    std::int32_t low = -32768;
    std::int32_t high = 32767;
    for (int b = 0; b < 256; ++b) {
        const std::int64_t s = b - 128;
        const std::int64_t r = Entry(table, b, channel) - 2 * h * s;
        if (r < -128 || r > 128) return false;  // beyond any 16-bit D
        const auto t = static_cast<std::int32_t>(-s);
        const auto least = static_cast<std::int32_t>(r * 32768 - 16384);
        const std::int32_t most = least + 32767;
        if (t > 0) {
            low = std::max(low, CeilDiv(least, t));
            high = std::min(high, FloorDiv(most, t));
        } else if (t < 0) {
            low = std::max(low, CeilDiv(most, t));
            high = std::min(high, FloorDiv(least, t));
        } else if (r != 0) {
            return false;
        }
        if (low > high) return false;
    }
    form.gainWeight[channel] = static_cast<std::int16_t>(-h);
    form.restWeight[channel] = static_cast<std::int16_t>(low + (high - low) / 2);
    // The bounds are exact; check every byte anyway, the kernel relies on it.
    for (int b = 0; b < 256; ++b) {
        if (WordMixContribution(form, channel, static_cast<std::uint8_t>(b)) !=
            Entry(table, b, channel))
            return false;
    }
    return true;
}

using TrySplit = bool (*)(const std::uint64_t* table, int channel, std::int64_t gain,
                          FastMixForm& form);

// Both channels split by `split`, trying for each the gain nearest the table and its
// neighbours. The byte 0 entry is round(-128 x gain), so the gain is within 1/256 of
// it / -128; `scale` 2 asks for half the gain.
bool SplitChannels(const std::uint64_t* table, TrySplit split, double scale, FastMixForm& form) {
    for (int channel = 0; channel < 2; ++channel) {
        const auto near = static_cast<std::int64_t>(
            std::llround(double(Entry(table, 0, channel)) / (-128.0 * scale)));
        const auto fits = [&](std::int64_t d) { return split(table, channel, near + d, form); };
        if (!fits(0) && !fits(-1) && !fits(1)) return false;
    }
    return true;
}

bool SplitBytes(const std::uint64_t* table, FastMixForm& form) {
    return SplitChannels(table, &TryGain, 1.0, form);
}
bool SplitWords(const std::uint64_t* table, FastMixForm& form) {
    return SplitChannels(table, &TryHalfGain, 2.0, form);
}

}  // namespace

void BuildFastMixForm(const std::uint64_t* table, VectorKernel kernel, FastMixForm& form) {
    form.usable = ReadsByteForm(kernel) && SplitBytes(table, form);
    form.wordUsable = !ReadsByteForm(kernel) && SplitWords(table, form);
}

void BuildFastMixForm(const std::uint64_t* table, FastMixForm& form) {
    form.usable = SplitBytes(table, form);
    form.wordUsable = SplitWords(table, form);
}
