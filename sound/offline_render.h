// Renders a song through the player's engine and mixer into 22050 Hz 16-bit stereo
// frames, faster than real time, for export.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "song/song.h"
#include "sound/drum_kit.h"

// Receives consecutive interleaved left/right frames.
using FrameSink = std::function<void(const std::int16_t* stereoFrames, std::size_t frameCount)>;
// Told now and then how many frames are done out of the steps' part (the tail comes after).
using RenderProgress = std::function<void(std::uint64_t framesDone, std::uint64_t stepFrames)>;

// Frames the steps' part of a render takes: StepSample(steps, musicWait).
std::uint64_t StepFrames(const Song& song, std::uint32_t steps);

// Plays `steps` steps from rewind with the player's forms (its drum kit, centred
// voices, loop always on): step k at frame StepSample(k, musicWait), the first at
// frame 0. After StepFrames the stepping stops and the render runs on exactly until
// the last voice has rung out. A musicWait of 0 never steps and renders nothing.
// Returns the number of frames sent to the sink.
std::uint64_t RenderSong(const Song& song, const DrumLookup& drums, std::uint32_t steps,
                         const FrameSink& sink, const RenderProgress& progress = {});

// The same, collected in memory.
std::vector<std::int16_t> RenderSongFrames(const Song& song, const DrumLookup& drums,
                                           std::uint32_t steps);
