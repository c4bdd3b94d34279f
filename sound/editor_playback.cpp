#include "sound/editor_playback.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "sound/player_engine.h"
#include "sound/sequencer.h"

EditorPlayback::EditorPlayback(SoundSlotBank& bank, Song& song) : bank_(bank), song_(song) {}

EditorPlayback::~EditorPlayback() { StopTimerThread(); }

void EditorPlayback::Play(std::int32_t position, std::uint8_t options) {
    SoundSlotBank::Locked hold(bank_);
    options_ = options;
    waitMs_ = song_.header.musicWait;
    frame_ = 0;
    tick_ = 1;
    nextStepAt_ = StepSample(1, waitMs_);
    position_.store(position);
    playing_.store(true);
}

std::int32_t EditorPlayback::Stop() {
    SoundSlotBank::Locked hold(bank_);
    playing_.store(false);
    return position_.load();
}

// The editor's step: the position moves on, wraps or ends the run, then the step plays.
void EditorPlayback::StepLocked(SoundSlotBank::Locked& slots) {
    const StepMove move = NextStepPosition(position_.load(), song_.header, (options_ & kLoopOption) != 0);
    position_.store(move.position);
    if (move.ended) {
        playing_.store(false);
        return;
    }
    TriggerStep(song_, move.position, slots);
}

void EditorPlayback::FrameTick() {
    SoundSlotBank::Locked hold(bank_);
    if (playing_.load() && waitMs_ == 0) StepLocked(hold);
}

void EditorPlayback::RenderAudio(std::int16_t* out, std::size_t frames) {
    SoundSlotBank::Locked locked(bank_);
    while (frames > 0) {
        const bool stepping = playing_.load() && waitMs_ > 0;
        while (stepping && playing_.load() && frame_ >= nextStepAt_) {
            StepLocked(locked);
            ++tick_;
            nextStepAt_ = StepSample(tick_, waitMs_);
        }
        std::size_t n = frames;
        if (playing_.load() && waitMs_ > 0)
            n = static_cast<std::size_t>(std::min<std::uint64_t>(n, nextStepAt_ - frame_));
        locked.Mix(out, n);
        out += 2 * n;
        frames -= n;
        frame_ += n;
    }
}

void EditorPlayback::UseTimerThread() {
    if (timer_.joinable()) return;
    {
        std::lock_guard lock(timerMutex_);
        timerStop_ = false;
    }
    timer_ = std::thread([this] { TimerLoop(); });
}

void EditorPlayback::StopTimerThread() {
    if (!timer_.joinable()) return;
    {
        std::lock_guard lock(timerMutex_);
        timerStop_ = true;
    }
    timerWake_.notify_all();
    timer_.join();
}

void EditorPlayback::TimerLoop() {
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
