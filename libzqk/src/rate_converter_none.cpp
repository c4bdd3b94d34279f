// A build without libsamplerate: no converter, so players run at 22050 Hz only.
#include "libzqk/src/rate_converter.h"

namespace zqk {

struct RateConverterState {};

bool RateConversionAvailable() {
    return false;
}

void RateConverterDeleter::operator()(RateConverterState* state) const {
    delete state;
}

RateConverter NewRateConverter() {
    return nullptr;
}

void ResetRateConverter(RateConverterState&) {}

bool ConvertRate(RateConverterState&, RateChunk&) {
    return false;
}

}  // namespace zqk
