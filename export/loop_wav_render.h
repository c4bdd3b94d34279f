// The song's seamless-loop WAV (Ctrl+E, `zqk render --loop` to a .wav) rendered into
// memory with no file and no libsndfile: what the browser's editor downloads. The same
// plan and samples as the desktop's export, written by LoopWavFile.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/cancel_flag.h"
#include "export/loop_points.h"
#include "song/song.h"
#include "sound/drum_kit.h"

// Longest export, in frames at 22050 Hz (one hour).
constexpr std::uint64_t kMaxExportFrames = 3600ull * 22050;

struct LoopWav {
    std::string problem;  // why the song cannot be exported so; empty when it was
    bool cancelled = false;
    std::vector<std::uint8_t> bytes;  // the file
    LoopPoints loop{0, 0};
    bool Ok() const { return problem.empty() && !cancelled; }
};

// Why the song can have no seamless loop, from its header alone (empty when it may):
// the cheap refusals, made before any sound is rendered.
std::string SeamlessLoopExportRefusal(const SongHeader& header);

// The loop WAV of the song at 22050 Hz, titled `title`, tagged `software`.
LoopWav RenderLoopWav(const Song& song, const DrumLookup& drums, const std::string& title,
                      const std::string& software, const CancelFlag* cancel = nullptr);

// Where a song's loop export goes: "<song name>.wav" beside it ("tunes/a.zqk" gives
// "tunes/a.wav"; a name without ".zqk" keeps it and gains ".wav").
std::string LoopExportPath(const std::string& songPath);

// "ZQK Studio" and its version, as the files' software tag says.
std::string SoftwareTag();

// The software tag of a WAV file the desktop writes: libsndfile adds its own name and
// version (`libsndfile`, as "libsndfile-1.2.0") to ours. Writing the same tag, the
// browser's editor makes the same file; without a version, ours alone.
std::string WavSoftwareTag(std::string_view libsndfile);
