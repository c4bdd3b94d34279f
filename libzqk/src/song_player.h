// The library's player, in C++: one song's voices (the player's form) played by the
// same SongRenderer that `zqk render` and every export run (PlayerEngine over a
// SoundSlotBank, as in the player program) and, at rates other than 22050 Hz, a
// rate converter (libsamplerate, where the build has it). The C API wraps it; `zqk render` can use
// it directly:
//
//     SongPlayer player(song, kOutputRate);
//     player.SetLoop(false);         // or SetStepLimit(steps) for --ticks
//     while (std::size_t n = player.RenderS16(buffer, frames)) sink(buffer, n);
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "libzqk/src/rate_converter.h"
#include "song/song.h"
#include "sound/engine_rate.h"
#include "sound/song_renderer.h"

namespace zqk {

// RateUnsupported: a rate in range that this build cannot convert to.
enum class PlayerProblem { None, NeverSteps, SampleRate, RateUnsupported };

constexpr std::uint32_t kMinSampleRate = 8000;
constexpr std::uint32_t kMaxSampleRate = 192000;

// Why a song cannot be played at this rate, or None.
PlayerProblem CheckPlayable(const Song& song, std::uint32_t sampleRate);

class SongPlayer {
  public:
    // Builds the voices and starts at step 0, looping, at full volume. The song must
    // pass CheckPlayable. When memory runs out the player is not Ready and must not play.
    SongPlayer(const Song& song, std::uint32_t sampleRate);
    bool Ready() const { return ready_; }
    ~SongPlayer();
    SongPlayer(const SongPlayer&) = delete;
    SongPlayer& operator=(const SongPlayer&) = delete;

    // Interleaved stereo frames; fewer than asked (then 0) once the song has ended
    // (loop off, step limit) and rung out. Allocate nothing, take no lock.
    std::size_t RenderS16(std::int16_t* out, std::size_t frames);
    std::size_t RenderF32(float* out, std::size_t frames);

    void SetLoop(bool loop) { renderer_.SetLoop(loop); }
    // The song ends after this many steps from the last start (new, rewind, seek).
    void SetStepLimit(std::uint64_t steps) { renderer_.SetTickLimit(steps); }
    std::uint32_t Steps() const { return renderer_.PlayedSong().header.musicSize; }
    // step must be below Steps().
    void Seek(std::uint32_t step);
    void Rewind() { Seek(0); }
    // The last step started, -1 before the first since the last start.
    std::int32_t Position() const { return started_ ? renderer_.Position() : -1; }
    // 0.0 .. 1.0.
    void SetVolume(float volume) { volume_ = volume; }

    // Output frames at the player's rate from the start to where step `step` begins,
    // played straight through (0 for a negative step).
    std::uint64_t FramesToStep(std::int64_t step) const;
    // Where the steps end (the song's length without what rings on), and where the
    // loop first starts and wraps, as played from step 0: each clamped to 0..length.
    std::uint64_t LengthFrames() const;
    std::uint64_t LoopStartFrame() const;
    std::uint64_t LoopEndFrame() const;

  private:
    static constexpr std::size_t kChunkFrames = 256;

    // Engine output at 22050 Hz: saturated, or wide (before saturation, so the volume
    // and a float output come before any clipping).
    std::size_t RenderNative(std::int16_t* out, std::size_t frames);
    std::size_t RenderNative(std::int32_t* out, std::size_t frames);
    // Converted output, before the volume.
    std::size_t RenderConverted(float* out, std::size_t frames);

    SongRenderer renderer_;
    const std::uint32_t rate_;
    float volume_ = 1.0f;
    bool started_ = false;
    bool ready_ = false;

    RateConverter converter_;
    std::unique_ptr<std::int32_t[]> engineChunk_;  // 2 x kChunkFrames, wide
    std::unique_ptr<float[]> input_;               // engineChunk_ as floats
    std::unique_ptr<float[]> output_;              // converted frames for RenderS16
    std::size_t inputFrames_ = 0;
    std::size_t inputUsed_ = 0;
    bool inputEnded_ = false;
    bool drained_ = false;
};

}  // namespace zqk
