// A millisecond clock the test moves by hand; with `step` set it also moves on by that
// much at every reading, so a busy wait on it ends.
#pragma once

#include <cstdint>

#include "platform/clock.h"

class FakeClock : public Clock {
  public:
    explicit FakeClock(std::uint32_t start = 0) : now(start) {}
    std::uint32_t NowMs() override {
        const std::uint32_t t = now;
        now += step;
        ++reads;
        return t;
    }
    void Set(std::uint32_t ms) { now = ms; }
    void Advance(std::uint32_t ms) { now += ms; }

    std::uint32_t now;
    std::uint32_t step = 0;
    int reads = 0;
};
