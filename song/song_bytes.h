// The one reader of song files: the bytes of a file into a Song, for the editor, the
// player, the tools and the library alike, and the one check of the "ZQK" magic.
#pragma once

#include <cstdint>
#include <span>

#include "song/song.h"

enum class SongBytesStatus { Ok, NotASong, Truncated, TooLarge, NoMemory };

// What a song cut short means. The programs read what there is: the missing rest of a
// header keeps what the song's header held before, and missing step words are empty
// steps (they check the magic beforehand, with StartsWithSongMagic). The library has
// nothing to stand in for the missing bytes: it refuses such data, and data without
// the magic.
enum class ShortSong { ReadAsEmpty, Refuse };

// True when the bytes start with "ZQK".
bool StartsWithSongMagic(std::span<const std::uint8_t> bytes);

// The bytes a song of `steps` steps per track takes: the header and four tracks.
constexpr std::uint64_t SongByteCount(std::uint32_t steps) {
    return kHeaderBytes + std::uint64_t{kTrackCount} * sizeof(StepWord) * steps;
}

// Fills `song` from the bytes of a song file (bytes after the tracks are ignored);
// leaves it as it was unless Ok. TooLarge: more than kMaxLoadableMusicSize steps.
SongBytesStatus ReadSongBytes(std::span<const std::uint8_t> bytes, Song& song, ShortSong shortSong);
