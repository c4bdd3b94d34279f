// The player's sequencer driver and mixer in one audio source: steps are counted
// in samples of the output stream, so they neither jitter nor drift.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/audio_out.h"
#include "song/song.h"
#include "sound/slot_control.h"
#include "sound/sound_slot_bank.h"
#include "sound/step_clock.h"

class PlayerEngine : public AudioSource {
  public:
    PlayerEngine(SoundSlotBank& bank, Song& song);
    ~PlayerEngine() override;
    PlayerEngine(const PlayerEngine&) = delete;
    PlayerEngine& operator=(const PlayerEngine&) = delete;

    // Starts stepping anew with this wait, like a periodic timer: frame 0 is the first
    // frame produced after the call and tick k (k = 1, 2, ...) happens at frame
    // StepSample(k, wait), so the first tick comes one wait after the start. A wait of
    // 0 never ticks. Also marks a song as loaded, which Play needs.
    void StartStepTimer(std::uint32_t waitMs) { StartStepping(waitMs, 1); }
    // As StartStepTimer, with ticks firstTick, firstTick + 1, ... (0: the first at once).
    void StartStepping(std::uint32_t waitMs, std::uint64_t firstTick);
    // Stops stepping; when it returns no step is running and none will start.
    void StopStepTimer();

    // Single atomic stores, safe from any thread. Play only once a song was loaded.
    void Play();
    void Stop() { playing_.store(false); }
    void Rewind() { position_.store(-1); }
    bool Playing() const { return playing_.load(); }
    std::int32_t Position() const { return position_.load(); }

    // Loop on (the player's way, the default): after the loop end comes the loop start.
    // Off: the step that would wrap ends the song instead (see RenderUntilSilent).
    void SetLoop(bool loop) { loop_.store(loop); }
    // The song also ends once this many ticks have run since stepping started.
    void SetTickLimit(std::uint64_t ticks);
    // Cuts every sound, gives each track's voices the pan the steps before `step` leave
    // (from centred voices) and starts stepping anew: tick 0 comes at the next frame
    // and moves the position from step - 1 on, so it plays `step` unless that lies at or
    // past the loop end (then it wraps or ends as any step would). Plays.
    void Restart(std::int32_t step);

    // The player's step: nothing while stopped; otherwise the position moves on
    // (looping unless SetLoop(false)), then the step is played. At the song's end
    // (loop off) it stops playing and keeps the last position. Returns the position's page.
    // The audio thread runs it under the bank's lock; offline callers may run it directly.
    std::int32_t AdvanceStep(SlotControl& slots);

    // Mixes the bank and runs the ticks that fall inside these frames, exactly at
    // their frame. Called on the audio thread; allocates nothing.
    void RenderAudio(std::int16_t* stereoFrames, std::size_t frameCount) override;

    // As RenderAudio, but once the song has ended (loop off, tick limit) stepping stops
    // and the output ends when the last voice has rung out: returns the frames written,
    // fewer than asked at the end and 0 from then on. Allocates nothing.
    std::size_t RenderUntilSilent(std::int16_t* stereoFrames, std::size_t frameCount);
    // RenderAudio, adding what saturation took to the meter.
    void RenderAudio(std::int16_t* stereoFrames, std::size_t frameCount, ClipMeter& meter);
    // Both with the samples before saturation (SoundSlotBank's wide Mix).
    void RenderAudio(std::int32_t* stereoFrames, std::size_t frameCount);
    std::size_t RenderUntilSilent(std::int32_t* stereoFrames, std::size_t frameCount);

  private:
    void StartLocked(std::uint32_t waitMs, std::uint64_t firstTick);
    // Metering is a choice made when compiling, so renders without a meter (the library's)
    // carry no metering code.
    template <typename Sample, bool kMetered = false>
    std::size_t Render(SoundSlotBank::Locked& locked, Sample* out, std::size_t frames,
                       bool untilSilent, ClipMeter* meter = nullptr);

    SoundSlotBank& bank_;
    Song& song_;
    std::atomic<bool> playing_{false};
    std::atomic<std::int32_t> position_{-1};
    std::atomic<bool> songLoaded_{false};
    std::atomic<bool> loop_{true};
    std::atomic<bool> ended_{false};

    // Stepping state: touched only under the bank's lock.
    StepClock clock_;
    std::uint64_t tickLimit_ = UINT64_MAX;
    std::uint64_t tailLeft_ = 0;  // after the end: frames until the last voice has rung out
};
