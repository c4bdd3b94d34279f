// The editor's sequencer driver and mixer in one audio source: as in the player, the
// steps are counted in samples of the output stream, so step k after the first sounds
// exactly at frame StepSample(k, musicWait) of it, whatever the frame loop does.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/audio_out.h"
#include "song/song.h"
#include "sound/sound_slot_bank.h"
#include "sound/step_clock.h"

class EditorPlayback : public AudioSource {
  public:
    EditorPlayback(SoundSlotBank& bank, Song& song);
    ~EditorPlayback() override;
    EditorPlayback(const EditorPlayback&) = delete;
    EditorPlayback& operator=(const EditorPlayback&) = delete;

    // The play button: `position` is the step played last (the next step plays the one
    // after it). The first step comes one musicWait after the next frame rendered; the
    // loop option is kept for the whole run.
    void Play(std::int32_t position, bool loop);
    // Stop and rewind: no step runs after this returns. Returns the step played last.
    std::int32_t Stop();
    // A run ends by itself at the end of a song played without the loop option.
    bool Playing() const { return playing_.load(); }
    std::int32_t Position() const { return position_.load(); }
    // A step has run (moved the position) since the last Play.
    bool Stepped() const { return stepped_.load(); }

    // The step sounding now and when it began, for placing a recorded note by the time
    // of its press. A song that steps once per frame (musicWait 0) has a length of 0.
    struct SoundingStep {
        std::int32_t position = 0;  // the step played last
        std::int64_t startedNs =
            0;  // steady clock when it is heard to begin (one buffer after its mixing)
        std::int64_t lengthNs = 0;  // one musicWait
    };
    SoundingStep CurrentStep() const;

    // A musicWait of 0 has no place in a stream: such a song steps once per frame.
    void FrameTick();

    // Mixes the bank and runs the steps that fall inside these frames, exactly at their
    // frame. Called on the audio thread; allocates nothing.
    void RenderAudio(std::int16_t* stereoFrames, std::size_t frameCount) override;

    // Click-to-sound timing. Call with the bank's lock held, right after starting a voice
    // for the user (a note toggled): the next RenderAudio mixes its first frame.
    // `pressNs` is the steady clock of the key press or MIDI event that asked for it,
    // when known (a mouse press's time is known to the event source instead).
    enum class PressSource : std::uint8_t { Mouse, Key, Midi };
    void MarkVoiceStart(PressSource source = PressSource::Mouse, std::int64_t pressNs = 0);
    struct VoiceStartTiming {
        PressSource source = PressSource::Mouse;  // what asked for the last marked voice
        std::int64_t pressNs = 0;                 // its press or arrival; 0 for the mouse
        std::uint64_t sounded = 0;                // marked voices mixed so far
        std::int64_t markedNs = 0;                // steady clock of the last mark
        std::int64_t lastNs = 0;             // last mark to the end of the callback that mixed it
        std::int64_t longestNs = 0;          // the same, the longest so far
        std::uint64_t firstStreamFrame = 0;  // the last marked voice's first frame in the stream
        std::uint64_t streamFrames = 0;      // frames rendered so far
    };
    VoiceStartTiming VoiceStarts() const;

  private:
    void StepLocked(SoundSlotBank::Locked& slots);

    SoundSlotBank& bank_;
    Song& song_;  // its tracks and header change only under the bank's lock while playing
    std::atomic<bool> playing_{false};
    std::atomic<std::int32_t> position_{0};
    std::atomic<bool> stepped_{false};

    // Stepping state: touched only under the bank's lock.
    bool loop_ = false;
    std::uint32_t waitMs_ = 0;
    StepClock clock_;                 // runs while playing with a musicWait above 0
    std::int64_t stepStartedNs_ = 0;  // steady clock of the last step's frame, as heard

    // Under the bank's lock as well: frames rendered since the source began, and the
    // voice start waiting for its first callback.
    std::uint64_t streamFrames_ = 0;
    bool markPending_ = false;
    VoiceStartTiming starts_;
};
