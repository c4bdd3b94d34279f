// Recovery copies: the whole song, written while it has unsaved changes, so a crash or a
// kill loses at most a few seconds of work. One file per song path, named by a hash of
// the path, under $XDG_STATE_HOME/zqk/recovery/ (default ~/.local/state/zqk/recovery/).
// A copy is the song file's bytes followed by a trailer of our own (the song's path and
// when it was written), so LoadSong reads it as the song it holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The folder, from the environment: $XDG_STATE_HOME when it is an absolute path, else
// $HOME/.local/state; empty when neither is known.
std::string RecoveryFolder(const char* xdgStateHome, const char* home);

// The song path as copies record it: absolute, with links and dots resolved as far as
// the path exists.
std::string RecoverySongKey(const std::string& songPath);

// The copy's file for a song (the folder, then 16 hex digits of the key's hash, ".zqkr").
std::string RecoveryCopyPath(const std::string& folder, const std::string& songKey);

struct RecoveryCopy {
    std::string songKey;             // the song path it belongs to
    std::uint64_t writtenAtMs = 0;   // wall-clock time of the write, ms since 1970
    std::vector<std::uint8_t> song;  // the song file's bytes
};

// The copy's bytes: song, key, then the trailer.
std::vector<std::uint8_t> EncodeRecoveryCopy(const RecoveryCopy& copy);
// Nothing when the bytes are not a whole copy holding a whole song file.
std::optional<RecoveryCopy> DecodeRecoveryCopy(const std::vector<std::uint8_t>& bytes);

// Writes the file whole or not at all (FileReplacement), creating the folder (private to
// the user) first. False when it could not.
bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);
// The whole file; nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path);
