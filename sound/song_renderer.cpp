/*
 * Builds a private player: a one-thread slot bank loaded with the drum kit and the song's voices,
 * and a PlayerEngine that steps the song copy and mixes that bank. Each render call hands the
 * frames to the engine and adds the frames produced to done_. FramesDone reports that count, and
 * State uses it to tag positions it cannot express. State and LongestVoiceFrames read the bank
 * slot by slot.
 */
#include "sound/song_renderer.h"

#include <algorithm>

#include "sound/output_rate.h"
#include "sound/slot_control.h"
#include "sound/synthesizer.h"

SongRenderer::SongRenderer(const Song& song, const DrumLookup& drums, std::uint8_t tracks)
    : song_(song), bank_(BankAccess::OneThread), engine_(bank_, song_) {
    bank_.InitSound(true);
    LoadDrumKit(bank_, drums, ProgramForm::Player);
    RebuildVoices(bank_, song_, ProgramForm::Player);
    for (int t = 0; t < kTrackCount; ++t) {
        // A set bit keeps the track. For every other track, the key slots that RebuildVoices just
        // filled are released, so later play, volume and pan calls on them find no filled slot and
        // do nothing while the engine still steps.
        if (tracks & (1u << t)) continue;
        for (int k = 0; k < kKeysPerTrack; ++k) bank_.ReleaseSlot(VoiceSlot(t, k));
    }
    engine_.StartStepping(song_.header.musicWait, 0);
    engine_.Rewind();
    engine_.Play();
}

void SongRenderer::Render(std::int16_t* stereoFrames, std::size_t frames) {
    engine_.RenderAudio(stereoFrames, frames);
    done_ += frames;
}

std::size_t SongRenderer::RenderUntilSilent(std::int16_t* stereoFrames, std::size_t frames) {
    // Only the frames actually written count toward done_, so FramesDone stays exact when the song
    // ends inside this call.
    const std::size_t n = engine_.RenderUntilSilent(stereoFrames, frames);
    done_ += n;
    return n;
}

void SongRenderer::Render(std::int16_t* stereoFrames, std::size_t frames, ClipMeter& meter) {
    engine_.RenderAudio(stereoFrames, frames, meter);
    done_ += frames;
}

void SongRenderer::Render(std::int32_t* stereoFrames, std::size_t frames) {
    engine_.RenderAudio(stereoFrames, frames);
    done_ += frames;
}

std::size_t SongRenderer::RenderUntilSilent(std::int32_t* stereoFrames, std::size_t frames) {
    const std::size_t n = engine_.RenderUntilSilent(stereoFrames, frames);
    done_ += n;
    return n;
}

MixState SongRenderer::State() const {
    MixState state;
    // Empty slots are left out, so releasing a slot changes the state. A silent slot reports
    // position 0, so a stopped voice compares equal wherever it stopped.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!bank_.SlotFilled(slot)) continue;
        const bool playing = bank_.SlotPlaying(slot);
        std::uint64_t position = playing ? bank_.SlotPlayPosition(slot) : 0u;
        // Whole samples are the exact position only at the output rate; elsewhere the
        // state is made unique, so it never passes for a repeat.
        if (playing && bank_.SlotFormat(slot).samplesPerSec != kOutputRate) position = ~done_;
        state.voices.push_back(
            {slot, playing, position, bank_.SlotAttenuation(slot), bank_.SlotPan(slot)});
    }
    return state;
}

std::uint64_t SongRenderer::LongestVoiceFrames() const {
    std::uint64_t longest = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!bank_.SlotFilled(slot)) continue;
        const std::uint64_t rate = bank_.SlotFormat(slot).samplesPerSec;
        // A zero rate would divide by zero, so such a slot is skipped.
        if (rate == 0) continue;
        // Converts the slot's samples to output frames, rounded up: with kOutputRate at 22050,
        // 1001 bytes at 44100 Hz give 501 frames (500.5 rounded up).
        const std::uint64_t frames =
            (std::uint64_t{bank_.SlotBytes(slot)} * kOutputRate + rate - 1) / rate;
        longest = std::max(longest, frames);
    }
    return longest;
}
