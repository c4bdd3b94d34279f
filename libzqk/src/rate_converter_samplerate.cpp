#include <samplerate.h>

#include <new>

#include "libzqk/src/rate_converter.h"

namespace zqk {

namespace {

// Speed matters more than the last bit of stop-band: the engine's voices are
// sample-and-hold tones, and the library must stay far faster than real time.
constexpr int kConverterType = SRC_LINEAR;

}  // namespace

struct RateConverterState {
    SRC_STATE* src;
};

bool RateConversionAvailable() {
    return true;
}

void RateConverterDeleter::operator()(RateConverterState* state) const {
    src_delete(state->src);
    delete state;
}

RateConverter NewRateConverter() {
    int error = 0;
    SRC_STATE* src = src_new(kConverterType, 2, &error);
    if (!src) return nullptr;
    auto* state = new (std::nothrow) RateConverterState{src};
    if (!state) src_delete(src);
    return RateConverter(state);
}

void ResetRateConverter(RateConverterState& state) {
    src_reset(state.src);
}

bool ConvertRate(RateConverterState& state, RateChunk& chunk) {
    SRC_DATA data{};
    data.data_in = chunk.in;
    data.input_frames = static_cast<long>(chunk.inFrames);
    data.data_out = chunk.out;
    data.output_frames = static_cast<long>(chunk.outFrames);
    data.src_ratio = chunk.ratio;
    data.end_of_input = chunk.endOfInput ? 1 : 0;
    if (src_process(state.src, &data) != 0) return false;
    chunk.inUsed = static_cast<std::size_t>(data.input_frames_used);
    chunk.outMade = static_cast<std::size_t>(data.output_frames_gen);
    return true;
}

}  // namespace zqk
