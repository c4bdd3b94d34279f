// The millisecond tick of the browser's monotonic clock (WASI's, from performance.now).
#pragma once

#include <cstdint>

#include "base/steady_ns.h"
#include "platform/clock.h"

class WebClock : public Clock {
  public:
    std::uint32_t NowMs() override { return static_cast<std::uint32_t>(SteadyNowNs() / 1000000); }
};
