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
    SoundSlotBank bank(ProgramForm::Player);
    bank.InitSound(true);
    LoadDrumKit(bank, drums, ProgramForm::Player);
    RebuildVoices(bank, song, ProgramForm::Player);
    PlayerEngine engine(bank, song);
    if (song.header.musicWait == 0 || steps == 0) return 0;
    engine.SetTickLimit(steps);
    engine.Restart(0);

    std::array<std::int16_t, 2 * kChunkFrames> buffer{};
    const std::uint64_t stepFrames = StepSample(steps, song.header.musicWait);
    std::uint64_t done = 0;
    for (;;) {
        const std::size_t n = engine.RenderUntilSilent(buffer.data(), kChunkFrames);
        if (n == 0) break;
        if (sink) sink(buffer.data(), n);
        done += n;
        if (progress) progress(done, stepFrames);
        if (n < kChunkFrames) break;
    }
    return done;
}

std::vector<std::int16_t> RenderSongFrames(const Song& song, const DrumLookup& drums, std::uint32_t steps) {
    std::vector<std::int16_t> frames;
    RenderSong(song, drums, steps, [&](const std::int16_t* data, std::size_t count) {
        frames.insert(frames.end(), data, data + 2 * count);
    });
    return frames;
}
