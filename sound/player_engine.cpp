/*
 * Implements PlayerEngine. Control calls that touch the step clock, the tick limit or the slots
 * take the bank's lock, so they never land in the middle of a render. The play, position, loop and
 * end flags are atomics that any thread may set. Each render runs clock_ over the frames asked
 * for: it calls the step lambda at each tick's frame and the mix lambda for the spans between
 * ticks.
 */
#include "sound/player_engine.h"

#include <algorithm>
#include <array>

#include "sound/engine_rate.h"
#include "sound/sequencer.h"

PlayerEngine::PlayerEngine(SoundSlotBank& bank, Song& song) : bank_(bank), song_(song) {}

PlayerEngine::~PlayerEngine() = default;

void PlayerEngine::StartStepping(std::uint32_t waitMs, std::uint64_t firstTick) {
    SoundSlotBank::Locked hold(bank_);
    StartLocked(waitMs, firstTick);
}

void PlayerEngine::StartLocked(std::uint32_t waitMs, std::uint64_t firstTick) {
    clock_.Start(waitMs, firstTick);
    // Clearing ended_ and tailLeft_ lets a song that has ended step again from this start.
    ended_.store(false);
    tailLeft_ = 0;
    songLoaded_.store(true);
}

void PlayerEngine::SetTickLimit(std::uint64_t ticks) {
    SoundSlotBank::Locked hold(bank_);
    tickLimit_ = ticks;
}

void PlayerEngine::Restart(std::int32_t step) {
    SoundSlotBank::Locked view(bank_);
    // Every slot is cut first, then each voice gets the pan the earlier steps leave, as if the
    // song had played from step 0.
    for (int slot = 0; slot < kSlotCount; ++slot) view.PlaySlot(slot, kPlayStop);
    for (int t = 0; t < kTrackCount; ++t) {
        const std::int32_t pan = TrackPanBefore(song_, t, step);
        for (int k = 0; k < kKeysPerTrack; ++k) view.SetSlotPan(VoiceSlot(t, k), pan);
    }
    StartLocked(song_.header.musicWait, 0);
    // step - 1 is taken in unsigned arithmetic, so step INT32_MIN gives INT32_MAX instead of
    // overflowing; the first tick then moves on to step.
    position_.store(static_cast<std::int32_t>(static_cast<std::uint32_t>(step) - 1u));
    playing_.store(true);
}

void PlayerEngine::StopStepTimer() {
    SoundSlotBank::Locked hold(bank_);
    clock_.Stop();
}

void PlayerEngine::Play() {
    if (songLoaded_.load()) playing_.store(true);
}

std::int32_t PlayerEngine::AdvanceStep(SlotControl& slots) {
    if (!playing_.load()) return 0;
    // A rewind landing during the step either comes before the move (this step
    // plays step 0) or after it (the next one does); it is never lost.
    const bool loop = loop_.load();
    std::int32_t old = position_.load();
    StepMove move{};
    // A failed compare reloads old with the stored value, such as Rewind's -1, and the move is
    // worked out again from it.
    do {
        move = NextStepPosition(old, song_.header, loop);
        if (move.ended) {
            playing_.store(false);
            ended_.store(true);
            // position_ keeps the last step played.
            return StepPage(old);
        }
    } while (!position_.compare_exchange_weak(old, move.position));
    TriggerStep(song_, move.position, slots);
    return StepPage(move.position);
}

template <typename Sample, bool kMetered>
std::size_t PlayerEngine::Render(SoundSlotBank::Locked& locked, Sample* out, std::size_t frames,
                                 bool untilSilent, ClipMeter* meter) {
    auto step = [&](std::uint64_t tick, std::size_t) {
        if (tick >= tickLimit_) {
            playing_.store(false);
            ended_.store(true);
        } else {
            AdvanceStep(locked);
        }
        // However the song ended, the clock stops and tailLeft_ gets the number of frames the
        // voices still ring.
        if (ended_.load()) {
            clock_.Stop();
            tailLeft_ = locked.FramesUntilSilent();
        }
    };
    auto mix = [&](std::size_t at, std::size_t n) -> std::size_t {
        // Only an until-silent render after the end is clamped, down to 0 frames once the tail is
        // spent; RenderAudio keeps mixing.
        if (!clock_.running && untilSilent && ended_.load()) {
            n = static_cast<std::size_t>(std::min<std::uint64_t>(n, tailLeft_));
            tailLeft_ -= n;
            if (n == 0) return 0;
        }
        if constexpr (kMetered) {
            locked.Mix(out + 2 * at, n, *meter);
        } else {
            locked.Mix(out + 2 * at, n);
        }
        return n;
    };
    return clock_.Run(frames, step, mix);
}

void PlayerEngine::RenderAudio(std::int16_t* out, std::size_t frames) {
    SoundSlotBank::Locked locked(bank_);
    Render(locked, out, frames, false);
}

std::size_t PlayerEngine::RenderUntilSilent(std::int16_t* out, std::size_t frames) {
    SoundSlotBank::Locked locked(bank_);
    return Render(locked, out, frames, true);
}

void PlayerEngine::RenderAudio(std::int16_t* out, std::size_t frames, ClipMeter& meter) {
    SoundSlotBank::Locked locked(bank_);
    Render<std::int16_t, true>(locked, out, frames, false, &meter);
}

void PlayerEngine::RenderAudio(std::int32_t* out, std::size_t frames) {
    SoundSlotBank::Locked locked(bank_);
    Render(locked, out, frames, false);
}

std::size_t PlayerEngine::RenderUntilSilent(std::int32_t* out, std::size_t frames) {
    SoundSlotBank::Locked locked(bank_);
    return Render(locked, out, frames, true);
}
