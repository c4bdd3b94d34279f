/*
 * Loads a song from memory or from a file and turns ReadSongBytes' status into a SongDataStatus.
 * From a file it reads the header first and takes the step count from it. It reads the rest only
 * when that count is within kMaxLoadableMusicSize, so an oversized header never leads to a large
 * read buffer. Whatever was read then goes through ReadSongData, whose check judges cut-short or
 * oversized data.
 */
#include "libzqk/src/song_data.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/try_allocate.h"
#include "song/song_bytes.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Appends up to `bytes` bytes of the file; CannotOpen on a read error.
SongDataStatus ReadMore(std::FILE* file, std::vector<std::uint8_t>& into, std::size_t bytes) {
    // Grows the buffer by the full request, then shrinks it to what fread delivered. A short read
    // at the end of the file still counts as Ok.
    const std::size_t start = into.size();
    if (!TryResize(into, start + bytes)) return SongDataStatus::NoMemory;
    const std::size_t got = std::fread(into.data() + start, 1, bytes, file);
    into.resize(start + got);
    // ferror tells a read failure apart from simply reaching the end.
    return std::ferror(file) == 0 ? SongDataStatus::Ok : SongDataStatus::CannotOpen;
}

}  // namespace

SongDataStatus ReadSongData(std::span<const std::uint8_t> bytes, Song& song) {
    switch (ReadSongBytes(bytes, song, ShortSong::Refuse)) {
        case SongBytesStatus::Ok:
            return SongDataStatus::Ok;
        case SongBytesStatus::NotASong:
            return SongDataStatus::NotASong;
        case SongBytesStatus::Truncated:
            return SongDataStatus::Truncated;
        case SongBytesStatus::TooLarge:
            return SongDataStatus::TooLarge;
        case SongBytesStatus::NoMemory:
            return SongDataStatus::NoMemory;
    }
    // Reached only for a status value outside the listed cases.
    return SongDataStatus::NoMemory;
}

SongDataStatus ReadSongDataFile(const std::string& path, Song& song) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return SongDataStatus::CannotOpen;
    std::vector<std::uint8_t> bytes;
    // A folder opens but cannot be read.
    SongDataStatus status = ReadMore(file.get(), bytes, kHeaderBytes);
    if (status != SongDataStatus::Ok) return status;
    // A header cut short skips straight to ReadSongData, which judges it.
    if (bytes.size() == kHeaderBytes) {
        std::uint32_t steps = 0;
        // memcpy reads the count without an aligned access, in host byte order.
        std::memcpy(&steps, bytes.data() + offsetof(SongHeader, musicSize), sizeof steps);
        // When the count is too large, only the header is passed on, for ReadSongBytes to judge.
        if (steps <= kMaxLoadableMusicSize) {
            status = ReadMore(file.get(), bytes,
                              static_cast<std::size_t>(SongByteCount(steps) - kHeaderBytes));
            if (status != SongDataStatus::Ok) return status;
        }
    }
    return ReadSongData(bytes, song);
}
