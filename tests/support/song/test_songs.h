// The song builder of the sound, export, fuzz and tool tests, and their clock.
#pragma once

#include <cstdint>
#include <string>

#include "song/song.h"
#include "song/song_file.h"
#include "tests/support/fake_clock.h"

// A new song, changed field by field: SongBuilder().Size(32).Loop(0, 8).Key(0, 3, 5).Build().
// `song` is open for the fields it has no setter for.
struct SongBuilder {
    Song song;

    SongBuilder() { InitNewSong(song); }
    // The song's length in steps; it loops whole until Loop says otherwise.
    SongBuilder& Size(std::uint32_t steps) {
        song.header.musicSize = steps;
        song.header.loopEnd = steps;
        ResizeTracks(song);
        return *this;
    }
    SongBuilder& Loop(std::uint32_t start, std::uint32_t end) {
        song.header.loopStart = start;
        song.header.loopEnd = end;
        return *this;
    }
    SongBuilder& Wait(std::uint32_t ms) {
        song.header.musicWait = ms;
        return *this;
    }
    // Adds one key to a step.
    SongBuilder& Key(int track, std::uint32_t step, int key) {
        song.tracks[track][step] |= StepWord{1} << key;
        return *this;
    }
    SongBuilder& Pan(int track, std::uint32_t step, PanCode code) {
        song.tracks[track][step] = WithPan(song.tracks[track][step], code);
        return *this;
    }
    // Sets a whole step: its keys as a bit mask, and its pan.
    SongBuilder& Step(int track, std::uint32_t step, StepWord keys, PanCode pan = 0) {
        song.tracks[track][step] = WithPan(keys, pan);
        return *this;
    }
    SongBuilder& Length(int track, std::int32_t length) {
        song.header.instruments[track].length = length;
        return *this;
    }
    Song Build() const { return song; }
    // Writes the song as a file; false when it cannot.
    bool Save(const std::string& path) const { return SaveSong(song, path) == 1; }
};
