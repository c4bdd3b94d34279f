/*
 * Sizes one zero-filled buffer for the whole file, copies the header's raw bytes, then each track
 * into its fixed slot.
 */
#include "song/song_image.h"

#include <algorithm>
#include <cstring>

std::vector<std::uint8_t> SongFileBytes(const Song& song) {
    const std::size_t words = song.header.musicSize;
    std::vector<std::uint8_t> bytes(kHeaderBytes + kTrackCount * words * sizeof(StepWord), 0);
    std::memcpy(bytes.data(), &song.header, kHeaderBytes);
    std::uint8_t* at = bytes.data() + kHeaderBytes;
    for (const auto& track : song.tracks) {
        const std::size_t held = std::min(track.size(), words);
        if (held > 0)
            std::memcpy(at, track.data(), held * sizeof(StepWord));  // empty: data() may be null
        // A full slot even for a short track, so the gap stays zero.
        at += words * sizeof(StepWord);
    }
    return bytes;
}
