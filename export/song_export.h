// Exports a song as audio files: any of our formats and rates, seamless game loops
// with loop points, listening copies with a fade, and stems.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/cancel_flag.h"
#include "export/audio_file_writer.h"
#include "export/audio_format.h"
#include "export/loop_wav_render.h"
#include "song/song.h"
#include "sound/drum_kit.h"

constexpr double kDefaultQuality = 0.6;
constexpr double kMinGainDb = -60;  // --gain's range
constexpr double kMaxGainDb = 24;

struct ExportOptions {
    AudioFileLayout layout;              // format, rate, float WAV, lossy quality
    std::optional<std::uint32_t> steps;  // steps played (default: one pass)
    bool seamlessLoop = false;           // intro and loop region, loop points marked
    std::optional<std::uint32_t> loops;  // intro, then this many loop passes
    double fadeSeconds = 0;              // fade to silence over the end of the steps
    bool stems = false;                  // also one file per track beside the mix
    double gainDb = 0;                   // scales the mix before it is saturated
    std::string title;                   // tag; empty: none
    // The mix's path may name "-" (standard output), a pipe or /dev/null, written into
    // once complete; otherwise only regular files are written.
    bool writeThrough = false;
    const CancelFlag* cancel = nullptr;  // when set, the export ends as Cancelled
    bool Cancelled() const { return cancel != nullptr && cancel->Cancelled(); }
};

enum class ExportFailure {
    None,
    Song,       // the song cannot be exported so (no loop, too long, never steps)
    Output,     // a file could not be written
    Cancelled,  // stopped on request; nothing was written
};

struct ExportResult {
    ExportFailure failure = ExportFailure::None;
    std::string problem;  // why, when it failed
    std::string path;     // the file concerned: the song or an output
    std::uint64_t steps = 0;
    std::uint64_t frames = 0;          // of each file, at the output rate
    std::optional<LoopPoints> loop;    // marked loop, at the output rate
    std::vector<std::string> files;    // written, the mix first
    std::uint64_t clippedSamples = 0;  // saturated at full scale, in all files (none in float WAV)
    double peak = 0;                   // largest magnitude written, on the 16-bit scale
    bool Ok() const { return failure == ExportFailure::None; }
};

// Told now and then how many frames of all the files are done, at 22050 Hz.
using ExportProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// The gain in whole dB (rounded down) that would have kept a result's peak, reached at
// `gainDb`, from clipping.
int GainAvoidingClipping(double peak, double gainDb);

// Why these options cannot go together or out in this format; empty when they can.
std::string CheckExportOptions(const ExportOptions& options);

// Why the song cannot be exported so, judged from its header and the options alone
// (empty when it may be): the cheap refusals, made before any sound is rendered.
std::string CheckSongForExport(const SongHeader& header, const ExportOptions& options);

// Writes the song to `path` (and its stems beside it) as `options` say. All the files
// are written to temporary files first and put in place only when every one is
// complete: a failure leaves every earlier file of those names as it was.
ExportResult ExportSong(const Song& song, const DrumLookup& drums, const std::string& path,
                        const ExportOptions& options, const ExportProgress& progress = {});

// The editor's one-call export: a 16-bit 22050 Hz WAV seamless loop with its smpl
// loop, titled `title`, replacing `path` whole. It works on its own copy of the song,
// so a copy taken on the editor's thread can be exported on another; `cancel` stops it.
ExportResult ExportSeamlessLoop(Song song, const DrumLookup& drums, const std::string& path,
                                const std::string& title, const CancelFlag* cancel = nullptr);

// NAME-1, NAME-2, NAME-3, NAME-drums beside OUT, with OUT's extension (track 0..3).
std::string StemPath(const std::string& out, int track);
