#include "sound/editor_playback.h"

#include <algorithm>
#include <array>

#include "base/steady_ns.h"
#include "sound/output_rate.h"
#include "sound/player_engine.h"
#include "sound/sequencer.h"

EditorPlayback::EditorPlayback(SoundSlotBank& bank, Song& song) : bank_(bank), song_(song) {}

EditorPlayback::~EditorPlayback() { StopTimerThread(); }

void EditorPlayback::Play(std::int32_t position, bool loop) {
    SoundSlotBank::Locked hold(bank_);
    loop_ = loop;
    waitMs_ = song_.header.musicWait;
    frame_ = 0;
    tick_ = 1;
    nextStepAt_ = StepSample(1, waitMs_);
    position_.store(position);
    stepped_.store(false);
    playing_.store(true);
}

std::int32_t EditorPlayback::Stop() {
    SoundSlotBank::Locked hold(bank_);
    playing_.store(false);
    return position_.load();
}

// The editor's step: the position moves on, wraps or ends the run, then the step plays.
void EditorPlayback::StepLocked(SoundSlotBank::Locked& slots) {
    const StepMove move = NextStepPosition(position_.load(), song_.header, loop_);
    position_.store(move.position);
    stepped_.store(true);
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

EditorPlayback::StepClock EditorPlayback::CurrentStep() const {
    SoundSlotBank::Locked hold(bank_);
    StepClock clock;
    clock.position = position_.load();
    clock.startedNs = stepStartedNs_;
    clock.lengthNs = static_cast<std::int64_t>(waitMs_) * 1000000;
    return clock;
}

void EditorPlayback::MarkVoiceStart(PressSource source, std::int64_t pressNs) {
    markPending_ = true;
    starts_.source = source;
    starts_.pressNs = pressNs;
    starts_.markedNs = SteadyNowNs();
    starts_.firstStreamFrame = streamFrames_;
}

EditorPlayback::VoiceStartTiming EditorPlayback::VoiceStarts() const {
    SoundSlotBank::Locked hold(bank_);
    VoiceStartTiming timing = starts_;
    timing.streamFrames = streamFrames_;
    return timing;
}

void EditorPlayback::RenderAudio(std::int16_t* out, std::size_t frames) {
    SoundSlotBank::Locked locked(bank_);
    const std::int64_t callbackNs = SteadyNowNs();
    const std::size_t asked = frames;
    streamFrames_ += frames;
    while (frames > 0) {
        const bool stepping = playing_.load() && waitMs_ > 0;
        while (stepping && playing_.load() && frame_ >= nextStepAt_) {
            // Heard, not mixed: the device plays these frames after the buffer before them.
            const auto into = static_cast<std::int64_t>(2 * asked - frames);
            stepStartedNs_ = callbackNs + into * 1000000000 / kOutputRate;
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
    if (markPending_) {
        // Its first frame was the first of this buffer: the voice reaches the device now.
        markPending_ = false;
        starts_.lastNs = SteadyNowNs() - starts_.markedNs;
        starts_.longestNs = std::max(starts_.longestNs, starts_.lastNs);
        ++starts_.sounded;
    }
}

void EditorPlayback::UseTimerThread() { timer_.Start(*this); }

void EditorPlayback::StopTimerThread() { timer_.Stop(); }
