// The difference between two states of a song, as the bytes SaveSong would write them:
// the header and each track read as exactly musicSize words (missing words are empty).
// Stored compactly (changed words as XOR runs, grown or cut words as they were), so one
// record undoes and redoes the same change.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "song/song.h"

using DifferenceBytes = std::vector<std::uint8_t>;

enum class DifferenceDirection : std::uint8_t { Undo, Redo };

// What a difference touches, for the editor's follow-up work.
struct DifferenceSummary {
    bool soundChanged = false;                           // an instrument's sound or the drum volume
    std::uint32_t trackMask = 0;                         // bit t: track t has changed steps
    std::array<std::uint32_t, kTrackCount> firstStep{};  // first changed step of each such track
    std::uint32_t headerFirst = 0xFFFFFFFFu;             // first changed header byte, or none
    std::uint32_t headerLast = 0;                        // last changed header byte
    bool keysChanged = false;  // some step's key bits changed (else only pans)
};

// Track t of the song as its file holds it: word i, or 0 past the array.
inline StepWord SavedWord(const Song& song, int t, std::uint32_t i) {
    const auto& track = song.tracks[static_cast<std::size_t>(t)];
    return i < track.size() ? track[i] : StepWord{0};
}

// A copy of the song as its file holds it: every track exactly musicSize words.
void CopySavedForm(const Song& song, Song& out);

// Whether the song differs from `baseline` (a saved form) in the header or in track t.
bool DiffersInHeaderOrTrack(const Song& song, const Song& baseline, int t);

// Records what turns `baseline` into the song's saved form, then brings `baseline` to
// it. Empty when they are equal.
DifferenceBytes RecordDifference(const Song& song, Song& baseline);

// Applies a recorded difference to a song that is in the state at one end of it. Track
// arrays grow where words must be written and are never shortened (the caller decides
// when arrays follow musicSize).
DifferenceSummary ApplyDifference(Song& song, const std::uint8_t* bytes, std::size_t size,
                                  DifferenceDirection direction);

// Which parts a difference touches, without applying it.
DifferenceSummary SummarizeDifference(const std::uint8_t* bytes, std::size_t size);
