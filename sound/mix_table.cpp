/*
 * Turns attenuation and pan into each channel's amplitude factor, then fills the 256 entries with
 * every byte's once-rounded, biased contribution, packed left low and right high.
 */
#include "sound/mix_table.h"

#include <algorithm>
#include <cmath>

double ChannelGain(std::int32_t attenuation, std::int32_t pan, bool right) {
    // Only the far side is cut: a pan of 2000 keeps the right at 10^0 = 1 and the left at 10^-1.
    const double side = right ? std::min<double>(0, pan) : std::min<double>(0, -double(pan));
    return std::pow(10.0, attenuation / 2000.0) * std::pow(10.0, side / 2000.0);
}

void BuildMixTable(std::int32_t attenuation, std::int32_t pan, std::uint64_t* table) {
    const double left = 256.0 * ChannelGain(attenuation, pan, false) * kMixFraction;
    const double right = 256.0 * ChannelGain(attenuation, pan, true) * kMixFraction;
    for (int b = 0; b < 256; ++b) {
        const double s = b - 128;
        const auto l = static_cast<std::int64_t>(std::floor(s * left + 0.5)) + kMixBias;
        const auto r = static_cast<std::int64_t>(std::floor(s * right + 0.5)) + kMixBias;
        table[b] = static_cast<std::uint64_t>(l) | (static_cast<std::uint64_t>(r) << 32);
    }
}
