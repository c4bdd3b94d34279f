// What the importer takes from a MIDI file: its note starts, first tempo and markers,
// read through the MIDI-file library after the file's framing was checked.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct ScoreNoteOn {
    std::uint64_t pulse = 0;
    std::uint8_t channel = 0;  // 0..15; 9 is General MIDI's drum channel 10
    std::uint8_t note = 0;
    std::uint8_t velocity = 0;  // 1..127; a velocity of 0 is a note-off
};

struct MidiMarker {
    std::uint64_t pulse = 0;
    std::string text;
};

struct MidiScore {
    std::uint16_t ppqn = 96;
    std::optional<std::uint32_t> firstTempo;  // microseconds per quarter note
    std::vector<ScoreNoteOn> notes;           // in time order
    std::vector<MidiMarker> markers;          // marker, cue point and text events
    std::uint64_t endPulse = 0;               // the last event's time
};

// The score of a Standard MIDI File, or empty with `problem` saying why it was refused.
std::optional<MidiScore> ReadMidiScore(std::span<const std::uint8_t> bytes, std::string& problem);
