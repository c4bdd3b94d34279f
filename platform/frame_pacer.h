// Deadline pacing at exactly 60 frames per second on displays that are not 60 Hz, and
// for frames that show nothing new: sleep until just before the deadline, then spin;
// start afresh after a late frame.
#pragma once

#include <cstdint>

class FramePacer {
  public:
    static constexpr std::uint64_t kFrameNs = 1'000'000'000ull / 60;  // 16 666 666 ns
    // Spun rather than slept: a sleep that asks for nanoseconds wakes within about 60 us
    // here, so only the last sliver is spun and an idle editor costs almost no CPU.
    static constexpr std::uint64_t kSpinNs = 50'000;

    // The deadline of the frame after one that ended at `nowNs`. Deadlines advance by
    // one period each; a frame that comes later than its deadline starts a new series
    // from `nowNs` instead of catching up with a burst.
    std::uint64_t NextDeadline(std::uint64_t nowNs);

    // A frame shown by the display's own vsync ended at `nowNs`: the next deadline is one
    // period after it, so frames paced here between vsync presents keep the same rhythm.
    void SyncTo(std::uint64_t nowNs);

    // Nanoseconds to sleep before spinning up to `deadlineNs` (0: spin now).
    static std::uint64_t SleepNs(std::uint64_t nowNs, std::uint64_t deadlineNs);

    // Whether a frame that lasted `periodNs` (end to end) held its picture past the next
    // refresh, as a 60 Hz screen would show it: a missed frame.
    static bool Missed(std::uint64_t periodNs) { return periodNs > kFrameNs + kFrameNs / 4; }

    void Reset() { deadline_ = 0; }

  private:
    std::uint64_t deadline_ = 0;  // 0: no series yet
    std::uint64_t periods_ = 0;   // periods since the series began
    std::uint64_t origin_ = 0;    // start of the series
};
