/*
 * Start spawns one thread that runs Loop, and Stop ends it. Loop wakes about once a millisecond
 * against a steady clock and works out how many frames real time calls for since the start. It
 * then renders the shortfall into a scratch buffer in chunks of at most 64 frames. Stop sets the
 * flag under the mutex, notifies, joins and drops the Runner, so Start can be called again
 * afterwards.
 */
#include "platform/null/paced_pull_thread.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace {

struct StopSignal {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
};

void Loop(StopSignal& signal, AudioSource& source, std::uint64_t rate) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // The rendered samples land here, are overwritten by every chunk and are never read.
    std::array<std::int16_t, 2 * 64> scratch{};
    std::uint64_t produced = 0;
    std::unique_lock lock(signal.mutex);
    std::int64_t nextMs = 1;
    while (!signal.stop) {
        // Waits until the next whole millisecond after start, or until Stop. The predicate is true
        // only when stop was set, which ends the loop.
        if (signal.wake.wait_until(lock, start + std::chrono::milliseconds(nextMs),
                                   [&] { return signal.stop; })) {
            break;
        }
        // The lock is released while rendering, so Stop can set the flag without waiting for
        // RenderAudio to return.
        lock.unlock();
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        // Frames owed since start, floored. At rate 48000 and 2500 us elapsed, target is 2500 *
        // 48000 / 1000000 = 120, and nextMs becomes 3.
        const std::uint64_t target = static_cast<std::uint64_t>(elapsed.count()) * rate / 1000000;
        nextMs = elapsed.count() / 1000 + 1;
        while (produced < target) {
            const std::size_t n =
                static_cast<std::size_t>(std::min<std::uint64_t>(64, target - produced));
            source.RenderAudio(scratch.data(), n);
            produced += n;
        }
        lock.lock();
    }
}

}  // namespace

struct PacedPullThread::Runner {
    StopSignal signal;
    std::thread thread;
};

PacedPullThread::PacedPullThread() = default;
PacedPullThread::~PacedPullThread() {
    Stop();
}

void PacedPullThread::Start(AudioSource& source, int rate) {
    if (runner_) return;
    runner_ = std::make_unique<Runner>();
    StopSignal& signal = runner_->signal;
    const auto frameRate = static_cast<std::uint64_t>(rate);
    runner_->thread =
        std::thread([&signal, &source, frameRate] { Loop(signal, source, frameRate); });
}

void PacedPullThread::Stop() {
    if (!runner_) return;
    {
        std::lock_guard lock(runner_->signal.mutex);
        runner_->signal.stop = true;
    }
    runner_->signal.wake.notify_all();
    runner_->thread.join();
    runner_.reset();
}
