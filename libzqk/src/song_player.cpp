#include "libzqk/src/song_player.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "drum_samples.h"
#include "sound/engine_rate.h"
#include "sound/never_steps.h"
#include "sound/slot_control.h"
#include "sound/synthesizer.h"

namespace zqk {

namespace {

constexpr float kS16Scale = 1.0f / 32768.0f;

// Slots the player's voices and kit fill when memory allows: the melodic voices of
// every track whose note length the bank takes, and the drums.
bool VoicesComplete(const SoundSlotBank& bank, const Song& song) {
    for (int t = 0; t < kMelodicTrackCount; ++t) {
        const auto length = static_cast<std::uint32_t>(song.header.instruments[t].length);
        if (length == 0 || length > kMaxSlotBytes) continue;  // refused by design: a silent track
        for (int k = 0; k < kKeysPerTrack; ++k) {
            if (!bank.SlotFilled(VoiceSlot(t, k))) return false;
        }
    }
    for (int k = 0; k < kKeysPerTrack; ++k) {
        const int slot = VoiceSlot(kPercussionTrack, k);
        if (slot == 478 || slot == 479) continue;  // the silent drum pair
        if (!bank.SlotFilled(slot)) return false;
    }
    return true;
}

// A wide engine sample at a volume, then saturated.
std::int16_t ScaleS16(std::int32_t sample, float volume) {
    const float scaled = static_cast<float>(sample) * volume;
    if (!(scaled > -32768.0f)) return -32768;
    if (scaled >= 32767.0f) return 32767;
    return static_cast<std::int16_t>(std::lrint(scaled));
}

std::int16_t FloatToS16(float sample) {
    const float scaled = sample * 32768.0f;
    if (!(scaled > -32768.0f)) return -32768;
    if (scaled >= 32767.0f) return 32767;
    return static_cast<std::int16_t>(std::lrint(scaled));
}

}  // namespace

PlayerProblem CheckPlayable(const Song& song, std::uint32_t sampleRate) {
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate)
        return PlayerProblem::SampleRate;
    if (sampleRate != static_cast<std::uint32_t>(kOutputRate) && !RateConversionAvailable()) {
        return PlayerProblem::RateUnsupported;
    }
    if (NeverSteps(song.header)) return PlayerProblem::NeverSteps;
    return PlayerProblem::None;
}

SongPlayer::SongPlayer(const Song& song, std::uint32_t sampleRate)
    : renderer_(song, drum_samples::Find), rate_(sampleRate) {
    // The bank turns a failed allocation into a silent slot, as the programs want; a
    // library reports it instead.
    if (!VoicesComplete(renderer_.Bank(), renderer_.PlayedSong())) return;
    engineChunk_.reset(new (std::nothrow) std::int32_t[2 * kChunkFrames]);
    if (!engineChunk_) return;
    if (rate_ != static_cast<std::uint32_t>(kOutputRate)) {
        converter_ = NewRateConverter();
        input_.reset(new (std::nothrow) float[2 * kChunkFrames]);
        output_.reset(new (std::nothrow) float[2 * kChunkFrames]);
        if (!converter_ || !input_ || !output_) return;
    }
    ready_ = true;
    Seek(0);
}

std::uint64_t SongPlayer::FramesToStep(std::int64_t step) const {
    if (step <= 0) return 0;
    const std::uint64_t engineFrames =
        StepSample(static_cast<std::uint64_t>(step), renderer_.PlayedSong().header.musicWait);
    // At another rate the same time, to the nearest frame (the converter adds no delay
    // of its own beyond a fraction of a frame).
    return (engineFrames * rate_ + kOutputRate / 2) / kOutputRate;
}

std::uint64_t SongPlayer::LengthFrames() const {
    return FramesToStep(Steps());
}

std::uint64_t SongPlayer::LoopStartFrame() const {
    const std::int64_t start = static_cast<std::int32_t>(renderer_.PlayedSong().header.loopStart);
    return FramesToStep(std::min<std::int64_t>(start, Steps()));
}

std::uint64_t SongPlayer::LoopEndFrame() const {
    // The loop wraps at the loop end or the song's end, whichever comes first.
    const std::int64_t end = static_cast<std::int32_t>(renderer_.PlayedSong().header.loopEnd);
    return FramesToStep(std::min<std::int64_t>(end, Steps()));
}

SongPlayer::~SongPlayer() = default;

void SongPlayer::Seek(std::uint32_t step) {
    renderer_.Restart(static_cast<std::int32_t>(step));
    started_ = false;
    if (converter_) ResetRateConverter(*converter_);
    inputFrames_ = 0;
    inputUsed_ = 0;
    inputEnded_ = false;
    drained_ = false;
}

std::size_t SongPlayer::RenderNative(std::int16_t* out, std::size_t frames) {
    const std::size_t n = renderer_.RenderUntilSilent(out, frames);
    if (n > 0) started_ = true;
    return n;
}

std::size_t SongPlayer::RenderNative(std::int32_t* out, std::size_t frames) {
    const std::size_t n = renderer_.RenderUntilSilent(out, frames);
    if (n > 0) started_ = true;
    return n;
}

std::size_t SongPlayer::RenderConverted(float* out, std::size_t frames) {
    std::size_t done = 0;
    while (done < frames && !drained_) {
        if (inputUsed_ == inputFrames_ && !inputEnded_) {
            inputFrames_ = RenderNative(engineChunk_.get(), kChunkFrames);
            inputUsed_ = 0;
            inputEnded_ = inputFrames_ < kChunkFrames;
            for (std::size_t i = 0; i < 2 * inputFrames_; ++i)
                input_[i] = engineChunk_[i] * kS16Scale;
        }
        RateChunk chunk{input_.get() + 2 * inputUsed_,
                        inputFrames_ - inputUsed_,
                        out + 2 * done,
                        frames - done,
                        static_cast<double>(rate_) / kOutputRate,
                        inputEnded_};
        if (!ConvertRate(*converter_, chunk)) {
            drained_ = true;  // cannot happen with a valid state and ratio; end rather than spin
            break;
        }
        inputUsed_ += chunk.inUsed;
        done += chunk.outMade;
        if (inputEnded_ && inputUsed_ == inputFrames_ && chunk.outMade == 0) drained_ = true;
    }
    return done;
}

std::size_t SongPlayer::RenderS16(std::int16_t* out, std::size_t frames) {
    // At full volume the engine's own samples; otherwise the volume comes before saturation.
    if (!converter_ && volume_ == 1.0f) return RenderNative(out, frames);
    std::size_t done = 0;
    if (!converter_) {
        while (done < frames) {
            const std::size_t asked = std::min(frames - done, kChunkFrames);
            const std::size_t n = RenderNative(engineChunk_.get(), asked);
            for (std::size_t i = 0; i < 2 * n; ++i)
                out[2 * done + i] = ScaleS16(engineChunk_[i], volume_);
            done += n;
            if (n < asked) break;
        }
        return done;
    }
    while (done < frames) {
        const std::size_t asked = std::min(frames - done, kChunkFrames);
        const std::size_t n = RenderConverted(output_.get(), asked);
        for (std::size_t i = 0; i < 2 * n; ++i)
            out[2 * done + i] = FloatToS16(output_[i] * volume_);
        done += n;
        if (n < asked) break;
    }
    return done;
}

std::size_t SongPlayer::RenderF32(float* out, std::size_t frames) {
    if (!converter_) {
        std::size_t done = 0;
        while (done < frames) {
            const std::size_t asked = std::min(frames - done, kChunkFrames);
            const std::size_t n = RenderNative(engineChunk_.get(), asked);
            const float scale = kS16Scale * volume_;
            for (std::size_t i = 0; i < 2 * n; ++i) out[2 * done + i] = engineChunk_[i] * scale;
            done += n;
            if (n < asked) break;
        }
        return done;
    }
    // Unclipped: a float output has room above full scale.
    const std::size_t n = RenderConverted(out, frames);
    if (volume_ != 1.0f) {
        for (std::size_t i = 0; i < 2 * n; ++i) out[i] *= volume_;
    }
    return n;
}

}  // namespace zqk
