// Where a song's endless playback starts to repeat exactly: the intro and the loop
// region of a seamless loop, and the step counts of listening copies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/cancel_flag.h"
#include "song/song.h"
#include "sound/drum_kit.h"

// The steps the sequencer loops: after step end - 1 it plays `start` again.
struct LoopSpan {
    std::int32_t start;  // loopStart
    std::int32_t end;    // min(loopEnd, musicSize)
    std::uint32_t Steps() const { return static_cast<std::uint32_t>(end - start); }
};

// The loop of a song, or empty with `why` set when it has none: a wait of 0, a
// loop end at or below 0, or a loop start outside 0 .. end - 1.
std::optional<LoopSpan> SongLoop(const SongHeader& header, std::string& why);

// Steps of one pass of the song: up to where it wraps, at least one.
std::uint64_t OnePassSteps(const SongHeader& header);

// Steps that play the intro, then `passes` passes of the loop.
std::uint64_t StepsForPasses(const LoopSpan& loop, std::uint64_t passes);

// Whether `steps` steps of `waitMs` last at most `maxFrames` frames (no overflow on the way).
bool StepsFit(std::uint64_t steps, std::uint32_t waitMs, std::uint64_t maxFrames);

// Why the song can have no seamless loop within `maxFrames`, from its header alone
// (empty when it may have one): no loop, or already its shortest possible file, the
// intro and one region, is too long. Asks nothing of the sound, so it answers at once.
std::string SeamlessLoopRefusal(const SongHeader& header, std::uint64_t maxFrames);

struct LoopPlan {
    std::uint64_t introSteps;   // steps played before the region starts
    std::uint64_t regionSteps;  // steps the region lasts: whole loop passes
    std::uint64_t start;        // first frame of the region, 22050 Hz
    std::uint64_t length;       // frames of the region
};

// The shortest seamless loop of the song's endless playback: a file of the first
// start + length frames that repeats [start, start + length) forever plays exactly
// what the endless playback plays. The region starts with the second pass of the
// loop, or later when notes of the intro still ring then; it spans as many passes
// as the step times need to land on whole frames again (a pass of 3307.5 frames
// needs two). Empty with `why` set when the song does not loop, when no such region
// starts within `maxFrames`, or when `cancel` is set.
std::optional<LoopPlan> PlanSeamlessLoop(const Song& song, const DrumLookup& drums,
                                         std::uint64_t maxFrames, std::string& why,
                                         const CancelFlag* cancel = nullptr);
