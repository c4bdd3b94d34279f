// Reading a song file once, into memory, without ever waiting on a pipe or a device
// that has nothing to give.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Which files a program takes as a song.
enum class SongSource : std::uint8_t {
    RegularFile,  // the editor and the player: regular files only
    ToolInput,    // zqk: also "-" (standard input) and pipes, read to their end
};

// "-" names standard input for the tools.
inline constexpr const char* kStandardInputName = "-";

// What a song file's first bytes say. The programs tell the user about NotASong
// (kInvalidSongText); a file that does not open is left to the caller.
enum class SongCheck : std::uint8_t {
    Song,        // opens and starts with "ZQK"
    NotASong,    // opens but starts with anything else, or is no file a song can be read from
    Unreadable,  // does not open, is a folder, or reading failed
};

struct SongFileRead {
    SongCheck check = SongCheck::Unreadable;
    // The header and as much of the tracks as it asks for (no more), as read.
    std::vector<std::uint8_t> bytes;
    // The file's size for a regular file; otherwise the bytes read.
    std::uint64_t fileSize = 0;
    std::string error;  // why, unless check is Song
};

// Opens the file without blocking (a pipe with no writer or a device would hold the
// open forever), takes it only if it is a regular file (or, for ToolInput, "-" or a
// pipe) and reads it once. `headerOnly` stops after the magic.
SongFileRead ReadSongFile(const std::string& path, SongSource source = SongSource::RegularFile,
                          bool headerOnly = false);
