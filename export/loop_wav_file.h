// The loop WAV's bytes without libsndfile, for builds that have none (the browser's
// editor): 16-bit stereo PCM with an INFO list (title, software) and a smpl chunk of
// one forward loop, in the chunk order and with the field values of the files the
// desktop writes through libsndfile, so both give the same file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/loop_points.h"

// The file of `frames` interleaved stereo frames at `rate`, titled `title` (none when
// empty), `software` as its software tag, looping over `loop` (which lies within the
// frames). Empty when a field cannot hold it: a loop past 32 bits, or data past 4 GB.
std::optional<std::vector<std::uint8_t>> LoopWavFile(const std::int16_t* stereoFrames,
                                                     std::size_t frames, std::uint32_t rate,
                                                     const LoopPoints& loop,
                                                     const std::string& title,
                                                     const std::string& software);
