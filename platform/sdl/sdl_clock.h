// The millisecond tick count from SDL (32 bits, wrapping like the programs expect).
#pragma once

#include "platform/clock.h"

class SdlClock : public Clock {
  public:
    std::uint32_t NowMs() override;
};
