/*
 * Works out from a song header where its loop lies and how many steps a listening copy needs, and
 * finds a seamless loop by rendering. SeamlessLoopRefusal screens a song by header arithmetic
 * alone. PlanSeamlessLoop runs that check first, then renders from the end of the first pass and
 * compares mix states one region apart until two match, the frame limit is reached or the caller
 * cancels.
 */
#include "export/loop_plan.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/audio_out.h"
#include "sound/engine_rate.h"
#include "sound/never_steps.h"
#include "sound/player_engine.h"
#include "sound/song_renderer.h"

// The end is clamped to the song length before the checks, so a loopEnd past musicSize loops at
// the song's end; the message still reports the unclamped loopEnd.
std::optional<LoopSpan> SongLoop(const SongHeader& header, std::string& why) {
    const auto start = static_cast<std::int32_t>(header.loopStart);
    const std::int32_t end = std::min(static_cast<std::int32_t>(header.loopEnd),
                                      static_cast<std::int32_t>(header.musicSize));
    if (NeverSteps(header)) {
        why = kNeverStepsReason;
        return std::nullopt;
    }
    if (end <= 0 || start < 0 || start >= end) {
        why = "the song does not loop: its loop markers (start " + std::to_string(start) +
              ", end " + std::to_string(static_cast<std::int32_t>(header.loopEnd)) + ", song of " +
              std::to_string(header.musicSize) + " steps) enclose no steps";
        return std::nullopt;
    }
    return LoopSpan{start, end};
}

std::uint64_t OnePassSteps(const SongHeader& header) {
    const std::int32_t end = std::min(static_cast<std::int32_t>(header.loopEnd),
                                      static_cast<std::int32_t>(header.musicSize));
    // A clamped end of 0 or below still counts as one step, so a pass never has zero length.
    return end < 1 ? 1u : static_cast<std::uint64_t>(end);
}

std::uint64_t StepsForPasses(const LoopSpan& loop, std::uint64_t passes) {
    return static_cast<std::uint64_t>(loop.start) + passes * loop.Steps();
}

bool StepsFit(std::uint64_t steps, std::uint32_t waitMs, std::uint64_t maxFrames) {
    // Checks steps x waitMs against the 64-bit limit before StepSample is asked, so huge step
    // counts are refused instead of wrapping.
    if (waitMs != 0 && steps > UINT64_MAX / waitMs) return false;
    return StepSample(steps, waitMs) <= maxFrames;
}

namespace {

// Steps of the shortest region: step k sounds at frame k x wait x 441 / 20 (rounded
// down), so a shift by q steps keeps every step on its frame only when q x wait is a
// multiple of 20 ms.
std::uint64_t RegionSteps(const LoopSpan& loop, std::uint32_t wait) {
    // Example: a 10-step loop at 105 ms lasts 1050 ms, whose gcd with 20 is 10, so 2 passes make a
    // 20-step region; at 100 ms the gcd is 20 and one 10-step pass will do.
    const std::uint64_t passMs = std::uint64_t{loop.Steps()} * wait;
    const std::uint64_t passes = 20 / std::gcd(passMs, std::uint64_t{20});
    return passes * loop.Steps();
}

}  // namespace

std::string SeamlessLoopRefusal(const SongHeader& header, std::uint64_t maxFrames) {
    std::string why;
    const auto loop = SongLoop(header, why);
    if (!loop) return why;
    // The shortest possible file is the first pass up to the loop end, plus one region.
    const std::uint64_t steps =
        static_cast<std::uint64_t>(loop->end) + RegionSteps(*loop, header.musicWait);
    if (StepsFit(steps, header.musicWait, maxFrames)) return {};
    return "a seamless loop needs at least " + std::to_string(steps) + " steps of " +
           std::to_string(header.musicWait) + " ms (the intro and one loop region), longer than " +
           std::to_string(maxFrames / kOutputRate / 60) + " minutes";
}

std::optional<LoopPlan> PlanSeamlessLoop(const Song& song, const DrumLookup& drums,
                                         std::uint64_t maxFrames, std::string& why,
                                         const CancelFlag* cancel) {
    // The header-only check runs first, so songs that cannot succeed are refused without
    // rendering; SongLoop then only recovers the span.
    why = SeamlessLoopRefusal(song.header, maxFrames);
    if (!why.empty()) return std::nullopt;
    const auto loop = SongLoop(song.header, why);
    if (!loop) return std::nullopt;
    const std::uint32_t wait = song.header.musicWait;
    const std::uint64_t region = RegionSteps(*loop, wait);
    const std::uint64_t length = StepSample(region, wait);

    // From the second pass on, every voice the loop starts repeats with the region.
    // A region is found once the mix is in the same state at its start and its end.
    SongRenderer renderer(song, drums);
    // The rendered samples are thrown away: chunks of at most 4096 stereo frames pass through this
    // buffer only to move the renderer on.
    std::vector<std::int16_t> scratch(2 * 4096);
    auto cancelled = [cancel] { return cancel != nullptr && cancel->Cancelled(); };
    auto renderTo = [&](std::uint64_t frame) {
        while (renderer.FramesDone() < frame && !cancelled()) {
            const auto n = static_cast<std::size_t>(
                std::min<std::uint64_t>(4096, frame - renderer.FramesDone()));
            renderer.Render(scratch.data(), n);
        }
    };
    // The first candidate start is the end of the first pass, where the second pass begins.
    std::uint64_t intro = static_cast<std::uint64_t>(loop->end);
    renderTo(StepSample(intro, wait));
    MixState before = renderer.State();
    while (StepsFit(intro + region, wait, maxFrames)) {
        renderTo(StepSample(intro + region, wait));
        // Checked after rendering because renderTo returns early when cancelled, and the state
        // would then belong to an unfinished render.
        if (cancelled()) {
            why = "cancelled";
            return std::nullopt;
        }
        MixState after = renderer.State();
        // The same mix state at both ends means playback from there repeats the region's frames.
        // Otherwise the start moves on one region and the next region is compared.
        if (after == before) return LoopPlan{intro, region, StepSample(intro, wait), length};
        before = std::move(after);
        intro += region;
    }
    why = "the song's notes ring on too long for a seamless loop within the longest export";
    return std::nullopt;
}
