// Deadline pacing at exactly 60 frames per second on displays that are not 60 Hz:
// sleep until shortly before the deadline, then spin; start afresh after a late frame.
#pragma once

#include <cstdint>

class FramePacer {
public:
    static constexpr std::uint64_t kFrameNs = 1'000'000'000ull / 60;  // 16 666 666 ns
    static constexpr std::uint64_t kSpinNs = 1'000'000ull;            // spin the last 1 ms

    // The deadline of the frame after one presented at `nowNs`. Deadlines advance by
    // one period each; a frame that comes later than its deadline starts a new series
    // from `nowNs` instead of catching up with a burst.
    std::uint64_t NextDeadline(std::uint64_t nowNs);

    // Whole milliseconds to sleep before spinning up to `deadlineNs` (0: spin now).
    static std::uint32_t SleepMs(std::uint64_t nowNs, std::uint64_t deadlineNs);

    void Reset() { deadline_ = 0; }

private:
    std::uint64_t deadline_ = 0;   // 0: no series yet
    std::uint64_t periods_ = 0;    // periods since the series began
    std::uint64_t origin_ = 0;     // start of the series
};
