// Operations on the song: new-song defaults, checking, loading, saving, resizing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "song/song.h"
#include "song/song_input.h"

inline constexpr const char* kInvalidSongText = "This is not a valid ZQK file.";
inline constexpr const char* kInvalidSongCaption = "File error!";

// One sine period of amplitude just under 50, truncated toward zero.
const std::array<std::int8_t, 256>& DefaultWaveform();
// 24, 48, 72, 96, 117 x 56, 96, 72, 48, 24.
const std::array<std::int8_t, 64>& DefaultEnvelope();

// Fills the header with the defaults and allocates four zeroed tracks of 256 steps.
void InitNewSong(Song& song);

// What a look at a file's first bytes says (ReadSongFile's rules for the editor and the
// player: a file that is not a regular one is NotASong, and nothing waits on it).
SongCheck CheckSongFile(const std::string& path);

// 1 when read; 0 when the file cannot be opened, is not a regular file, or its header
// asks for more than kMaxLoadableMusicSize steps (the song is then left as it was;
// `error`, when given, says why). Missing track words read as empty steps.
int LoadSong(Song& song, const std::string& path, std::string* error = nullptr);
// The same from a file's bytes, as ReadSongFile gives them.
int LoadSongBytes(Song& song, std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// 1 when the whole file was written. Writes a temporary file beside the target, syncs it
// and renames it over the target, so a failure (0) leaves the old file as it was. The
// track arrays are kept, so a failed save loses nothing and the song can be saved again.
// Every track is written at musicSize words (a shorter array is padded with empty steps).
// An existing file the user may not write is never replaced (0, nothing written).
// `error`, when given, says why a save failed ("permission denied", "no space left...").
int SaveSong(const Song& song, const std::string& path, std::string* error = nullptr);

// Brings all four tracks to header.musicSize words, keeping contents, zero-filling growth.
void ResizeTracks(Song& song);
