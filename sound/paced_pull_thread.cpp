/*
 * Drives an AudioSource from a background thread at real-time pace and throws its samples away.
 * Start and Stop share stop_ under mutex_, and because Loop waits on wake_, Stop can end a sleep
 * at once.
 */
#include "sound/paced_pull_thread.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>

void PacedPullThread::Start(AudioSource& source) {
    if (thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = false;
    }
    thread_ = std::thread([this, &source] { Loop(source); });
}

void PacedPullThread::Stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void PacedPullThread::Loop(AudioSource& source) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::array<std::int16_t, 2 * 64> scratch{};
    std::uint64_t produced = 0;
    std::unique_lock lock(mutex_);
    std::int64_t nextMs = 1;
    while (!stop_) {
        if (wake_.wait_until(lock, start + std::chrono::milliseconds(nextMs), [this] { return stop_; })) break;
        // Rendering runs unlocked so Stop can set stop_ meanwhile; the loop sees it when it locks
        // again.
        lock.unlock();
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        // Frames due since the start are taken from the steady clock, not from summed slices, so
        // rounding never builds up: 1500 us gives 1500 x 22050 / 1000000 = 33.
        const std::uint64_t target = static_cast<std::uint64_t>(elapsed.count()) * kOutputRate / 1000000;
        nextMs = elapsed.count() / 1000 + 1;
        while (produced < target) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(64, target - produced));
            source.RenderAudio(scratch.data(), n);
            produced += n;
        }
        lock.lock();
    }
}
