// The millisecond tick count (wraps after 49.7 days, like the programs expect).
#pragma once

#include <cstdint>

class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::uint32_t NowMs() = 0;
};
