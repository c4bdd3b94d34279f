// Reading a whole song, strictly (song/song_bytes.h's ShortSong::Refuse), for programs
// that embed the player: unlike the editor and the player, a song cut short is refused,
// since nothing can stand in for its missing bytes. The step bound is the programs' own.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "song/song.h"

enum class SongDataStatus { Ok, CannotOpen, NotASong, Truncated, TooLarge, NoMemory };

// Fills `song` from the bytes of a song file (extra bytes after the tracks are ignored);
// leaves it as it was unless Ok.
SongDataStatus ReadSongData(std::span<const std::uint8_t> bytes, Song& song);

// The same from a file, reading no more than the song needs.
SongDataStatus ReadSongDataFile(const std::string& path, Song& song);
