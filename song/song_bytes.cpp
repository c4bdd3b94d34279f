/*
 * Turns a song file's bytes into a Song in three stages. First the fixed header: as much of it as
 * the data holds is copied over a copy of the song's current header. Next the step count is
 * checked. Last, the four tracks are filled in order from the bytes after the header. Refuse mode
 * fails on a missing magic or short data, while ReadAsEmpty reads whatever is there. The song is
 * assigned only after all four tracks were allocated, so every failure leaves it unchanged.
 */
#include "song/song_bytes.h"

#include <algorithm>
#include <cstring>

#include "base/try_allocate.h"

bool StartsWithSongMagic(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 'Z' && bytes[1] == 'Q' && bytes[2] == 'K';
}

SongBytesStatus ReadSongBytes(std::span<const std::uint8_t> bytes, Song& song,
                              ShortSong shortSong) {
    const bool strict = shortSong == ShortSong::Refuse;
    if (strict && !StartsWithSongMagic(bytes)) return SongBytesStatus::NotASong;
    if (strict && bytes.size() < kHeaderBytes) return SongBytesStatus::Truncated;
    SongHeader header = song.header;
    // Copying onto the old header is what lets a short header keep its previous fields.
    std::memcpy(&header, bytes.data(), std::min<std::size_t>(bytes.size(), sizeof header));
    // Checked before any allocation, so a huge step count fails as TooLarge instead of trying to
    // reserve gigabytes.
    if (header.musicSize > kMaxLoadableMusicSize) return SongBytesStatus::TooLarge;
    // SongByteCount works in 64 bits. At the limit of 1048576 steps it gives 1048 + 16 × 1048576 =
    // 16778264 bytes, with no 32-bit overflow.
    if (strict && bytes.size() < SongByteCount(header.musicSize)) return SongBytesStatus::Truncated;
    std::array<std::vector<StepWord>, kTrackCount> tracks;
    std::span<const std::uint8_t> rest =
        bytes.subspan(std::min<std::size_t>(bytes.size(), kHeaderBytes));
    for (auto& track : tracks) {
        if (!TryResize(track, std::size_t{header.musicSize})) return SongBytesStatus::NoMemory;
        // Each track takes at most its own words. Once the bytes run out, the later tracks copy
        // nothing and keep only what TryResize gave them.
        const std::size_t taken = std::min(rest.size(), track.size() * sizeof(StepWord));
        if (taken > 0) std::memcpy(track.data(), rest.data(), taken);
        rest = rest.subspan(taken);
    }
    song.header = header;
    song.tracks = std::move(tracks);
    return SongBytesStatus::Ok;
}
