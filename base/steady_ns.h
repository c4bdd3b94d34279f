// The steady clock in nanoseconds: one reading for the timings that different parts take
// and compare (the frame that took a press, the voice it started, the callback that
// sounded it).
#pragma once

#include <chrono>
#include <cstdint>

inline std::int64_t SteadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
