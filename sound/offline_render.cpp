#include "sound/offline_render.h"

#include <algorithm>
#include <array>

#include "sound/player_engine.h"
#include "sound/sound_slot_bank.h"
#include "sound/synthesizer.h"

namespace {

constexpr std::size_t kChunkFrames = 4096;

}  // namespace

std::uint64_t StepFrames(const Song& song, std::uint32_t steps) {
    return StepSample(steps, song.header.musicWait);
}

std::uint64_t RenderSong(const Song& source, const DrumLookup& drums, std::uint32_t steps,
                         const FrameSink& sink, const RenderProgress& progress) {
    Song song = source;
    SoundSlotBank bank;
    bank.InitSound(true);
    LoadDrumKit(bank, drums, ProgramForm::Player);
    RebuildVoices(bank, song, ProgramForm::Player);
    PlayerEngine engine(bank, song);
    const std::uint32_t wait = song.header.musicWait;
    if (wait == 0 || steps == 0) return 0;
    engine.StartStepping(wait, 0);
    engine.Rewind();
    engine.Play();

    std::array<std::int16_t, 2 * kChunkFrames> buffer{};
    const std::uint64_t stepFrames = StepSample(steps, wait);
    std::uint64_t done = 0;
    auto emit = [&](std::uint64_t frames) {
        while (frames > 0) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(frames, kChunkFrames));
            engine.RenderAudio(buffer.data(), n);
            if (sink) sink(buffer.data(), n);
            frames -= n;
            done += n;
            if (progress) progress(done, stepFrames);
        }
    };
    emit(stepFrames);
    engine.StopStepTimer();
    emit(bank.FramesUntilSilent());
    return done;
}

std::vector<std::int16_t> RenderSongFrames(const Song& song, const DrumLookup& drums, std::uint32_t steps) {
    std::vector<std::int16_t> frames;
    RenderSong(song, drums, steps, [&](const std::int16_t* data, std::size_t count) {
        frames.insert(frames.end(), data, data + 2 * count);
    });
    return frames;
}
