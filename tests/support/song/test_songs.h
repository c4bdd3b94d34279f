// Song builders shared by the sound tests, and their clock.
#pragma once

#include <cstdint>

#include "song/song.h"
#include "song/song_file.h"
#include "tests/support/fake_clock.h"

// A new song, changed field by field: SongBuilder().Size(32).Loop(0, 8).Key(0, 3, 5).Build().
class SongBuilder {
  public:
    SongBuilder() { InitNewSong(song_); }
    SongBuilder& Size(std::uint32_t steps) {
        song_.header.musicSize = steps;
        ResizeTracks(song_);
        return *this;
    }
    SongBuilder& Loop(std::uint32_t start, std::uint32_t end) {
        song_.header.loopStart = start;
        song_.header.loopEnd = end;
        return *this;
    }
    SongBuilder& Wait(std::uint32_t ms) {
        song_.header.musicWait = ms;
        return *this;
    }
    SongBuilder& Key(int track, std::uint32_t step, int key) {
        song_.tracks[track][step] |= StepWord{1} << key;
        return *this;
    }
    SongBuilder& Pan(int track, std::uint32_t step, PanCode code) {
        song_.tracks[track][step] = WithPan(song_.tracks[track][step], code);
        return *this;
    }
    SongBuilder& Length(int track, std::int32_t length) {
        song_.header.instruments[track].length = length;
        return *this;
    }
    Song Build() const { return song_; }

  private:
    Song song_;
};
