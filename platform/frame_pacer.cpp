// 60 Hz deadline arithmetic, kept free of any clock so it can be tested with a fake one.
#include "platform/frame_pacer.h"

std::uint64_t FramePacer::NextDeadline(std::uint64_t nowNs) {
    if (deadline_ == 0 || nowNs > deadline_ + kFrameNs) {
        // First frame, or the next deadline has already passed: begin a new series.
        origin_ = nowNs;
        periods_ = 0;
    }
    ++periods_;
    // Exact multiples of 1/60 s from the series origin, so rounding never accumulates.
    deadline_ = origin_ + periods_ * 1'000'000'000ull / 60;
    return deadline_;
}

void FramePacer::SyncTo(std::uint64_t nowNs) {
    origin_ = nowNs;
    periods_ = 0;
    deadline_ = nowNs;
}

std::uint64_t FramePacer::SleepNs(std::uint64_t nowNs, std::uint64_t deadlineNs) {
    if (deadlineNs <= nowNs + kSpinNs) return 0;
    return deadlineNs - nowNs - kSpinNs;
}
