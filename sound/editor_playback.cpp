/*
 * Drives the editor's sequencer from inside the audio stream. Play and Stop set the run state
 * under the bank's lock. RenderAudio, on the audio thread, lets the StepClock split each buffer
 * into stretches to mix and step points, each step placed at its frame. StepLocked advances or
 * ends the run and triggers the step. FrameTick steps once per frame for a musicWait of 0.
 * MarkVoiceStart and RenderAudio together time how long a user's voice takes to reach a callback.
 */
#include "sound/editor_playback.h"

#include <algorithm>
#include <array>

#include "base/steady_ns.h"
#include "sound/engine_rate.h"
#include "sound/sequencer.h"

EditorPlayback::EditorPlayback(SoundSlotBank& bank, Song& song) : bank_(bank), song_(song) {}

EditorPlayback::~EditorPlayback() = default;

void EditorPlayback::Play(std::int32_t position, bool loop) {
    SoundSlotBank::Locked hold(bank_);
    loop_ = loop;
    // The wait is read only here, so a change to musicWait during a run takes effect at the next
    // Play.
    waitMs_ = song_.header.musicWait;
    clock_.Start(waitMs_, 1);
    position_.store(position);
    stepped_.store(false);
    playing_.store(true);
}

std::int32_t EditorPlayback::Stop() {
    SoundSlotBank::Locked hold(bank_);
    playing_.store(false);
    // Stopping under the lock means a RenderAudio already running finishes first, and no later
    // callback can step.
    clock_.Stop();
    return position_.load();
}

// The editor's step: the position moves on, wraps or ends the run, then the step plays.
void EditorPlayback::StepLocked(SoundSlotBank::Locked& slots) {
    const StepMove move = NextStepPosition(position_.load(), song_.header, loop_);
    position_.store(move.position);
    stepped_.store(true);
    // An ended run keeps the position it moved to, and no step is triggered.
    if (move.ended) {
        playing_.store(false);
        clock_.Stop();
        return;
    }
    TriggerStep(song_, move.position, slots);
}

void EditorPlayback::FrameTick() {
    SoundSlotBank::Locked hold(bank_);
    // FrameTick does nothing while musicWait is above 0; RenderAudio does the stepping then.
    if (playing_.load() && waitMs_ == 0) StepLocked(hold);
}

EditorPlayback::SoundingStep EditorPlayback::CurrentStep() const {
    SoundSlotBank::Locked hold(bank_);
    SoundingStep clock;
    clock.position = position_.load();
    clock.startedNs = stepStartedNs_;
    // For example, a musicWait of 100 gives 100,000,000 ns.
    clock.lengthNs = static_cast<std::int64_t>(waitMs_) * 1000000;
    return clock;
}

void EditorPlayback::MarkVoiceStart(PressSource source, std::int64_t pressNs) {
    markPending_ = true;
    starts_.source = source;
    starts_.pressNs = pressNs;
    starts_.markedNs = SteadyNowNs();
    // The frames rendered so far also give the index of the next callback's first frame. After
    // buffers of 300 and 7 frames it is 307.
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
    streamFrames_ += frames;
    clock_.Run(
        frames,
        [&](std::uint64_t, std::size_t at) {
            // Heard, not mixed: the device plays these frames after the buffer before them.
            const auto into = static_cast<std::int64_t>(frames + at);
            // Example: in a 512-frame buffer, a step at frame 100 is heard 612 frames on, that is
            // 612 * 1e9 / 22050 = 27,755,102 ns after the callback began.
            stepStartedNs_ = callbackNs + into * 1000000000 / kOutputRate;
            StepLocked(locked);
        },
        [&](std::size_t at, std::size_t n) {
            // Frames are interleaved stereo, so frame `at` starts at sample 2 * at. Returning n
            // reports the whole stretch mixed.
            locked.Mix(out + 2 * at, n);
            return n;
        });
    if (markPending_) {
        // Its first frame was the first of this buffer: the voice reaches the device now.
        markPending_ = false;
        // Measured at the end of the callback that mixed the voice's first frame. The mark is
        // timed only once.
        starts_.lastNs = SteadyNowNs() - starts_.markedNs;
        starts_.longestNs = std::max(starts_.longestNs, starts_.lastNs);
        ++starts_.sounded;
    }
}
