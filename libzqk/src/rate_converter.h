// The conversion of the engine's 22050 Hz stereo stream to other rates: libsamplerate
// where the library is built with it; without it (the cross builds) there is none and
// the library plays at 22050 Hz only.
#pragma once

#include <cstddef>
#include <memory>

namespace zqk {

// True when this build converts rates.
bool RateConversionAvailable();

struct RateConverterState;
struct RateConverterDeleter {
    void operator()(RateConverterState* state) const;
};
using RateConverter = std::unique_ptr<RateConverterState, RateConverterDeleter>;

// A converter of interleaved stereo floats; null when memory runs out or the build
// has no conversion.
RateConverter NewRateConverter();
void ResetRateConverter(RateConverterState& state);

// One call's frames: `in` and `out` interleaved stereo, `ratio` output rate / input rate.
struct RateChunk {
    const float* in;
    std::size_t inFrames;
    float* out;
    std::size_t outFrames;
    double ratio;
    bool endOfInput;
    std::size_t inUsed = 0;   // set by ConvertRate
    std::size_t outMade = 0;  // set by ConvertRate
};
// False when the converter fails (not with a valid state and ratio).
bool ConvertRate(RateConverterState& state, RateChunk& chunk);

}  // namespace zqk
