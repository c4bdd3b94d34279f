#include "libzqk/src/song_player.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "drum_samples.h"
#include "sound/slot_control.h"
#include "sound/synthesizer.h"

namespace zqk {

namespace {

// Speed matters more than the last bit of stop-band: the engine's voices are
// sample-and-hold tones, and the library must stay far faster than real time.
constexpr int kConverterType = SRC_LINEAR;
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
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) return PlayerProblem::SampleRate;
    if (song.header.musicWait == 0) return PlayerProblem::NeverSteps;
    return PlayerProblem::None;
}

void SongPlayer::ConverterDeleter::operator()(SRC_STATE_tag* state) const { src_delete(state); }

SongPlayer::SongPlayer(const Song& song, std::uint32_t sampleRate)
    : renderer_(song, drum_samples::Find), rate_(sampleRate) {
    // The bank turns a failed allocation into a silent slot, as the programs want; a
    // library reports it instead.
    if (!VoicesComplete(renderer_.Bank(), renderer_.PlayedSong())) throw std::bad_alloc();
    engineChunk_ = std::make_unique<std::int32_t[]>(2 * kChunkFrames);
    if (rate_ != static_cast<std::uint32_t>(kOutputRate)) {
        int error = 0;
        converter_.reset(src_new(kConverterType, 2, &error));
        if (!converter_) throw std::bad_alloc();
        input_ = std::make_unique<float[]>(2 * kChunkFrames);
        output_ = std::make_unique<float[]>(2 * kChunkFrames);
    }
    Seek(0);
}

SongPlayer::~SongPlayer() = default;

void SongPlayer::Seek(std::uint32_t step) {
    renderer_.Restart(static_cast<std::int32_t>(step));
    started_ = false;
    if (converter_) src_reset(converter_.get());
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
            for (std::size_t i = 0; i < 2 * inputFrames_; ++i) input_[i] = engineChunk_[i] * kS16Scale;
        }
        SRC_DATA data{};
        data.data_in = input_.get() + 2 * inputUsed_;
        data.input_frames = static_cast<long>(inputFrames_ - inputUsed_);
        data.data_out = out + 2 * done;
        data.output_frames = static_cast<long>(frames - done);
        data.src_ratio = static_cast<double>(rate_) / kOutputRate;
        data.end_of_input = inputEnded_ ? 1 : 0;
        if (src_process(converter_.get(), &data) != 0) {
            drained_ = true;  // cannot happen with a valid state and ratio; end rather than spin
            break;
        }
        inputUsed_ += static_cast<std::size_t>(data.input_frames_used);
        done += static_cast<std::size_t>(data.output_frames_gen);
        if (inputEnded_ && inputUsed_ == inputFrames_ && data.output_frames_gen == 0) drained_ = true;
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
            for (std::size_t i = 0; i < 2 * n; ++i) out[2 * done + i] = ScaleS16(engineChunk_[i], volume_);
            done += n;
            if (n < asked) break;
        }
        return done;
    }
    while (done < frames) {
        const std::size_t asked = std::min(frames - done, kChunkFrames);
        const std::size_t n = RenderConverted(output_.get(), asked);
        for (std::size_t i = 0; i < 2 * n; ++i) out[2 * done + i] = FloatToS16(output_[i] * volume_);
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
