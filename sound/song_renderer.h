// The player's playback of a song as a stream of 22050 Hz 16-bit stereo frames,
// rendered on demand: the one wrapper of the engine behind every export and the
// library's player. Used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "song/song.h"
#include "sound/drum_kit.h"
#include "sound/player_engine.h"
#include "sound/sound_slot_bank.h"
#include "sound/voice_options.h"

// Which tracks sound: bit t for track t (0..2 melodic, 3 drums).
constexpr std::uint8_t kAllTracks = 0x0F;

// Everything that decides what the bank plays from now on: per filled slot whether it
// sounds, where, and at which level and pan. Two equal states play the same sound
// from then on, given the same steps.
struct MixState {
    struct Voice {
        std::int32_t slot;
        bool playing;
        std::uint64_t position;  // next sample; 0 while silent
        std::int32_t attenuation;
        std::int32_t pan;
        bool operator==(const Voice&) const = default;
    };
    std::vector<Voice> voices;
    bool operator==(const MixState&) const = default;
};

class SongRenderer {
  public:
    // Rewinds and plays with kPlayedSongVoices and the loop always on: step k at frame
    // StepSample(k, musicWait), the first at frame 0.
    // Tracks outside `tracks` are silent; their steps still pass.
    SongRenderer(const Song& song, const DrumLookup& drums, std::uint8_t tracks = kAllTracks);
    SongRenderer(const SongRenderer&) = delete;
    SongRenderer& operator=(const SongRenderer&) = delete;

    // The next `frames` frames, interleaved left/right.
    void Render(std::int16_t* stereoFrames, std::size_t frames);
    // As Render, but ends once the song has ended (loop off, tick limit) and rung out:
    // returns the frames written, fewer than asked at the end. Allocates nothing.
    std::size_t RenderUntilSilent(std::int16_t* stereoFrames, std::size_t frames);
    // Render, adding what saturation took to the meter.
    void Render(std::int16_t* stereoFrames, std::size_t frames, ClipMeter& meter);
    // Both with the samples before saturation, for an output stage that scales them
    // (saturated to 16 bits, they are the samples above).
    void Render(std::int32_t* stereoFrames, std::size_t frames);
    std::size_t RenderUntilSilent(std::int32_t* stereoFrames, std::size_t frames);

    // The engine's controls, for a player that loops, seeks and ends.
    void SetLoop(bool loop) { engine_.SetLoop(loop); }
    void SetTickLimit(std::uint64_t ticks) { engine_.SetTickLimit(ticks); }
    // Cuts every sound and plays from `step` at the next frame.
    void Restart(std::int32_t step) { engine_.Restart(step); }
    std::int32_t Position() const { return engine_.Position(); }
    const Song& PlayedSong() const { return song_; }
    const SoundSlotBank& Bank() const { return bank_; }

    // Stops stepping: what rings, rings out; nothing starts any more.
    void StopStepping() { engine_.StopStepTimer(); }
    // Frames until every sounding voice has rung out.
    std::uint64_t FramesUntilSilent() const { return bank_.FramesUntilSilent(); }
    std::uint64_t FramesDone() const { return done_; }
    // The bank's state now (before any step due at this very frame).
    MixState State() const;
    // Frames the longest filled voice or drum lasts.
    std::uint64_t LongestVoiceFrames() const;

  private:
    Song song_;
    SoundSlotBank bank_;
    PlayerEngine engine_;
    std::uint64_t done_ = 0;
};
