// A MIDI score as a song: a sixteenth note to a step, the busiest three melodic
// channels on Tracks I-III, channel 10 on Track P, loop markers kept.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "import/midi_score.h"
#include "song/song.h"

// At or above this, a drum note takes the loud copy; the export writes 112 and 80.
constexpr std::uint8_t kLoudDrumVelocity = 96;
constexpr std::uint32_t kDefaultMidiTempo = 500000;  // 120 quarters a minute
constexpr std::uint8_t kMidiDrumChannel = 9;         // channel 10, counted from 0

struct MidiImportOptions {
    // Channels 1..16 (not 10) for Tracks I, II, III in this order; empty: the busiest.
    std::vector<int> channels;
};

struct ImportedTrack {
    int channel = -1;  // 0..15, or -1 for an empty track
    std::uint8_t octave = 0;
    std::uint64_t notes = 0;       // keys set
    std::uint64_t outOfRange = 0;  // notes below or above the track's 24 rows
};

struct MidiImportReport {
    std::uint32_t musicWait = 0;
    bool tempoFound = false;
    bool waitClamped = false;  // the tempo gave a step outside 20..1000 ms
    std::uint32_t musicSize = 0;
    bool loopFromMarkers = false;
    std::array<ImportedTrack, kMelodicTrackCount> tracks;
    std::uint64_t drumNotes = 0;
    std::uint64_t sameStep = 0;   // notes whose key was already set on their step
    std::uint64_t beyondEnd = 0;  // notes after the longest song (4096 steps)
    std::vector<std::pair<int, std::uint64_t>> channelsNotUsed;  // channel 0..15, its notes

    // What was done and dropped, one line each, for a person.
    std::vector<std::string> Lines() const;
};

// The step of a pulse: the nearest sixteenth (ties go later).
std::uint64_t StepOfPulse(std::uint64_t pulse, std::uint16_t ppqn);
// Drum key 0..13 for a General MIDI drum note: even keys loud, odd ones soft.
int DrumKeyOf(int note, std::uint8_t velocity);
// The octave 0..5 that holds the most of these MIDI notes in its 24 rows.
std::uint8_t ChooseOctave(const std::vector<int>& notes);

// The new song and what happened on the way.
Song SongFromMidi(const MidiScore& score, const MidiImportOptions& options,
                  MidiImportReport& report);
