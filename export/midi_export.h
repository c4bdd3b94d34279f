// A song as a Standard MIDI File (format 1), for other music programs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "song/song.h"
#include "sound/drum_kit.h"
#include "sound/midi_notes.h"

constexpr std::uint16_t kMidiTicksPerQuarter = 96;
constexpr std::uint32_t kMidiTicksPerStep = kMidiTicksPerQuarter / 4;  // a step is a sixteenth
constexpr std::uint64_t kMaxMidiSteps = 1000000;

struct MidiOptions {
    std::optional<std::uint32_t> loops;  // intro, then this many loop passes (default: one pass)
    std::string title;                   // the first track's name
    // `path` may name "-" (standard output), a pipe or /dev/null; otherwise only
    // regular files are written.
    bool writeThrough = false;
};

struct MidiResult {
    bool ok = false;
    bool songProblem = false;  // the song cannot go out so; otherwise writing failed
    std::string problem;
    std::uint64_t steps = 0;
    std::uint64_t notes = 0;
    std::uint64_t notesLeftOut = 0;  // keys above MIDI note 127
};

// The file's bytes. Fails (ok false) for a wait of 0 or above 4194 ms (a quarter note
// of 4 steps would not fit the tempo field), for --loops on a song without a loop,
// and beyond kMaxMidiSteps.
MidiResult BuildMidiFile(const Song& song, const DrumLookup& drums, const MidiOptions& options,
                         std::vector<std::uint8_t>& bytes);

// Builds the file and writes it to `path` whole or not at all.
MidiResult ExportMidi(const Song& song, const DrumLookup& drums, const std::string& path,
                      const MidiOptions& options);
