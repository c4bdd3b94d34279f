/*
 * Renders a song offline through SongRenderer in chunks of up to 4096 frames: first the frames of
 * the asked-for steps, then, with stepping stopped, FramesUntilSilent() more for the tail. Each
 * chunk goes to the optional sink and progress callback, and RenderSongFrames collects the chunks
 * into one interleaved stereo vector.
 */
#include "sound/offline_render.h"

#include <algorithm>
#include <array>

#include "sound/never_steps.h"
#include "sound/player_engine.h"
#include "sound/song_renderer.h"

namespace {

constexpr std::size_t kChunkFrames = 4096;

}  // namespace

std::uint64_t StepFrames(const Song& song, std::uint32_t steps) {
    return StepSample(steps, song.header.musicWait);
}

std::uint64_t RenderSong(const Song& song, const DrumLookup& drums, std::uint32_t steps,
                         const FrameSink& sink, const RenderProgress& progress) {
    // A song that never steps, or zero steps, renders nothing and returns 0 without building a
    // renderer.
    if (NeverSteps(song.header) || steps == 0) return 0;
    SongRenderer renderer(song, drums);
    std::array<std::int16_t, 2 * kChunkFrames> buffer{};
    const std::uint64_t stepFrames = StepSample(steps, song.header.musicWait);
    std::uint64_t done = 0;
    auto emit = [&](std::uint64_t frames) {
        while (frames > 0) {
            const std::size_t n =
                static_cast<std::size_t>(std::min<std::uint64_t>(frames, kChunkFrames));
            renderer.Render(buffer.data(), n);
            if (sink) sink(buffer.data(), n);
            frames -= n;
            done += n;
            // Progress is measured against the step frames only, so done can pass that total
            // during the tail.
            if (progress) progress(done, stepFrames);
        }
    };
    emit(stepFrames);
    renderer.StopStepping();
    emit(renderer.FramesUntilSilent());
    return done;
}

std::vector<std::int16_t> RenderSongFrames(const Song& song, const DrumLookup& drums,
                                           std::uint32_t steps) {
    std::vector<std::int16_t> frames;
    RenderSong(song, drums, steps, [&](const std::int16_t* data, std::size_t count) {
        frames.insert(frames.end(), data, data + 2 * count);
    });
    return frames;
}
