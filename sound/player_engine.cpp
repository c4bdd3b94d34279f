#include "sound/player_engine.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "sound/sequencer.h"

std::uint64_t StepSample(std::uint64_t k, std::uint32_t waitMs) {
    // k x wait ms x 22050 / 1000 = ms x 441 / 20, split so the product cannot overflow.
    const std::uint64_t ms = k * waitMs;
    return (ms / 20) * 441 + ((ms % 20) * 441) / 20;
}

PlayerEngine::PlayerEngine(SoundSlotBank& bank, Song& song) : bank_(bank), song_(song) {}

PlayerEngine::~PlayerEngine() { StopTimerThread(); }

void PlayerEngine::StartStepping(std::uint32_t waitMs, std::uint64_t firstTick) {
    SoundSlotBank::Locked hold(bank_);
    stepping_ = waitMs > 0;
    waitMs_ = waitMs;
    frame_ = 0;
    tick_ = firstTick;
    nextTickAt_ = StepSample(firstTick, waitMs);
    songLoaded_.store(true);
}

void PlayerEngine::StopStepTimer() {
    SoundSlotBank::Locked hold(bank_);
    stepping_ = false;
}

void PlayerEngine::Play() {
    if (songLoaded_.load()) playing_.store(true);
}

std::int32_t PlayerEngine::AdvanceStep(SlotControl& slots) {
    if (!playing_.load()) return 0;
    // A rewind landing during the step either comes before the move (this step
    // plays step 0) or after it (the next one does); it is never lost.
    std::int32_t old = position_.load();
    StepMove move{};
    do {
        move = NextStepPosition(old, song_.header, true);
    } while (!position_.compare_exchange_weak(old, move.position));
    TriggerStep(song_, move.position, slots);
    return StepPage(move.position);
}

void PlayerEngine::RenderAudio(std::int16_t* out, std::size_t frames) {
    SoundSlotBank::Locked locked(bank_);
    while (frames > 0) {
        while (stepping_ && frame_ >= nextTickAt_) {
            AdvanceStep(locked);
            ++tick_;
            nextTickAt_ = StepSample(tick_, waitMs_);
        }
        std::size_t n = frames;
        if (stepping_) n = static_cast<std::size_t>(std::min<std::uint64_t>(n, nextTickAt_ - frame_));
        locked.Mix(out, n);
        out += 2 * n;
        frames -= n;
        frame_ += n;
    }
}

void PlayerEngine::UseTimerThread() {
    if (timer_.joinable()) return;
    {
        std::lock_guard lock(timerMutex_);
        timerStop_ = false;
    }
    timer_ = std::thread([this] { TimerLoop(); });
}

void PlayerEngine::StopTimerThread() {
    if (!timer_.joinable()) return;
    {
        std::lock_guard lock(timerMutex_);
        timerStop_ = true;
    }
    timerWake_.notify_all();
    timer_.join();
}

void PlayerEngine::TimerLoop() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::array<std::int16_t, 2 * 64> scratch{};
    std::uint64_t produced = 0;
    std::unique_lock lock(timerMutex_);
    std::int64_t nextMs = 1;
    while (!timerStop_) {
        if (timerWake_.wait_until(lock, start + std::chrono::milliseconds(nextMs), [this] { return timerStop_; })) break;
        lock.unlock();
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        const std::uint64_t target = static_cast<std::uint64_t>(elapsed.count()) * kOutputRate / 1000000;
        nextMs = elapsed.count() / 1000 + 1;
        while (produced < target) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(64, target - produced));
            RenderAudio(scratch.data(), n);
            produced += n;
        }
        lock.lock();
    }
}
