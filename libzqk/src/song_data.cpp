#include "libzqk/src/song_data.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/try_allocate.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Appends up to `bytes` bytes of the file; CannotOpen on a read error.
SongDataStatus ReadMore(std::FILE* file, std::vector<std::uint8_t>& into, std::size_t bytes) {
    const std::size_t start = into.size();
    if (!TryResize(into, start + bytes)) return SongDataStatus::NoMemory;
    const std::size_t got = std::fread(into.data() + start, 1, bytes, file);
    into.resize(start + got);
    return std::ferror(file) == 0 ? SongDataStatus::Ok : SongDataStatus::CannotOpen;
}

std::uint64_t SongBytes(std::uint32_t steps) {
    return kHeaderBytes + std::uint64_t{kTrackCount} * sizeof(StepWord) * steps;
}

}  // namespace

SongDataStatus ReadSongData(std::span<const std::uint8_t> bytes, Song& song) {
    if (bytes.size() < 3 || std::memcmp(bytes.data(), "ZQK", 3) != 0) return SongDataStatus::NotASong;
    if (bytes.size() < kHeaderBytes) return SongDataStatus::Truncated;
    SongHeader header{};
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.musicSize > kMaxLoadableMusicSize) return SongDataStatus::TooLarge;
    if (bytes.size() < SongBytes(header.musicSize)) return SongDataStatus::Truncated;
    std::array<std::vector<StepWord>, kTrackCount> tracks;
    const std::uint8_t* at = bytes.data() + kHeaderBytes;
    for (auto& track : tracks) {
        if (!TryResize(track, std::size_t{header.musicSize})) return SongDataStatus::NoMemory;
        if (track.empty()) continue;  // an empty vector's data() may be null
        std::memcpy(track.data(), at, track.size() * sizeof(StepWord));
        at += track.size() * sizeof(StepWord);
    }
    song.header = header;
    song.tracks = std::move(tracks);
    return SongDataStatus::Ok;
}

SongDataStatus ReadSongDataFile(const std::string& path, Song& song) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return SongDataStatus::CannotOpen;
    std::vector<std::uint8_t> bytes;
    // A folder opens but cannot be read.
    SongDataStatus status = ReadMore(file.get(), bytes, kHeaderBytes);
    if (status != SongDataStatus::Ok) return status;
    if (bytes.size() == kHeaderBytes) {
        std::uint32_t steps = 0;
        std::memcpy(&steps, bytes.data() + offsetof(SongHeader, musicSize), sizeof steps);
        if (steps <= kMaxLoadableMusicSize) {
            status = ReadMore(file.get(), bytes, static_cast<std::size_t>(SongBytes(steps) - kHeaderBytes));
            if (status != SongDataStatus::Ok) return status;
        }
    }
    return ReadSongData(bytes, song);
}
