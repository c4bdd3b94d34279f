#include "sound/mix_fast_form.h"

#include <cmath>
#include <initializer_list>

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

bool SplitChannel(const std::uint64_t* table, int channel, FastMixForm& form) {
    // The byte 0 entry is round(-128 x gain), so the gain is within 1/256 of it / -128.
    const auto a = static_cast<std::int64_t>(std::llround(double(Entry(table, 0, channel)) / -128.0));
    for (std::int64_t d : {0, -1, 1}) {
        if (TryGain(table, channel, a + d, form)) return true;
    }
    return false;
}

}  // namespace

bool BuildFastMixForm(const std::uint64_t* table, FastMixForm& form) {
    form.usable = SplitChannel(table, 0, form) && SplitChannel(table, 1, form);
    return form.usable;
}
