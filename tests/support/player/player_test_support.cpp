/*
 * Writes the song files the player tests load, into the fixture's own folder, and returns each
 * file's full path. WriteSong builds a new song with the given step time, size and loop end and
 * saves it; WriteBytes stores raw bytes as they are.
 */
#include "tests/support/player/player_test_support.h"

#include <fstream>

#include "song/song_file.h"

std::string SongFolder::WriteSong(const std::string& file, std::uint32_t musicWait,
                                  std::uint32_t musicSize, std::uint32_t loopEnd,
                                  std::int32_t noteLength) {
    Song song;
    InitNewSong(song);
    song.header.musicWait = musicWait;
    song.header.musicSize = musicSize;
    song.header.loopStart = 0;
    song.header.loopEnd = loopEnd;
    // 0 keeps the new song's own instrument lengths.
    if (noteLength != 0) {
        for (TrackInstrument& instrument : song.header.instruments) instrument.length = noteLength;
    }
    // Runs after musicSize is set, so that the tracks have room for every step written below.
    ResizeTracks(song);
    for (std::uint32_t step = 0; step < musicSize; step += 4)
        song.tracks[0][step] = 1u << (step % 24);
    const std::string path = PathOf(file);
    SaveSong(song, path);
    return path;
}

std::string SongFolder::WriteBytes(const std::string& file, const std::string& bytes) {
    const std::string path = PathOf(file);
    // The stream is a temporary, so it flushes and closes at the end of this statement; write
    // errors are not checked.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}
