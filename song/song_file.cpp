// New-song defaults, and reading, checking, writing and resizing song files.
#include "song/song_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>

#include "base/file_replacement.h"
#include "base/stale_temporaries.h"
#include "song/song_bytes.h"

namespace {

// A zero-length write succeeds without calling fwrite, so an empty track's data pointer is never
// used.
bool WriteAll(std::FILE* file, const void* data, std::size_t bytes) {
    return bytes == 0 || std::fwrite(data, 1, bytes, file) == bytes;
}

// The raw header goes first, then each track cut or padded to musicSize words. For musicSize 20
// and a 3-word track: 3 words are copied, then 17 empty ones.
bool WriteSong(std::FILE* file, const Song& song) {
    if (!WriteAll(file, &song.header, sizeof song.header)) return false;
    const std::uint32_t size = song.header.musicSize;
    for (const auto& track : song.tracks) {
        // Every track is written at musicSize words; a short array pads with empty steps.
        std::size_t kept = std::min<std::size_t>(track.size(), size);
        if (!WriteAll(file, track.data(), kept * sizeof(StepWord))) return false;
        // Padding is written from this zero block in chunks of at most 256 words, so no buffer is
        // allocated however large the gap.
        static constexpr StepWord kEmpty[256] = {};
        for (std::size_t left = size - kept; left > 0;) {
            std::size_t n = std::min<std::size_t>(left, 256);
            if (!WriteAll(file, kEmpty, n * sizeof(StepWord))) return false;
            left -= n;
        }
    }
    return true;
}

}  // namespace

// Built once, on first call. Truncation toward zero keeps the peak below 50: at sample 64, sin = 1
// gives 49.99, which truncates to 49.
const std::array<std::int8_t, 256>& DefaultWaveform() {
    static const std::array<std::int8_t, 256> wave = [] {
        std::array<std::int8_t, 256> w{};
        for (int i = 0; i < 256; ++i) {
            w[i] = static_cast<std::int8_t>(
                std::trunc(49.99 * std::sin(2.0 * std::numbers::pi * i / 256.0)));
        }
        return w;
    }();
    return wave;
}

// All 64 points start at 117. Then the four rise values are mirrored onto both ends, so e[0] =
// e[63] = 24 and e[3] = e[60] = 96.
const std::array<std::int8_t, 64>& DefaultEnvelope() {
    static const std::array<std::int8_t, 64> envelope = [] {
        std::array<std::int8_t, 64> e{};
        e.fill(117);
        const std::int8_t rise[4] = {24, 48, 72, 96};
        for (int i = 0; i < 4; ++i) {
            e[i] = rise[i];
            e[63 - i] = rise[i];
        }
        return e;
    }();
    return envelope;
}

// Every header field is set. Track t gets icon t and octave 3 − t, so octaves are 3, 2, 1 for
// tracks 0..2. Tracks are reassigned to 256 zero words whatever their previous size.
void InitNewSong(Song& song) {
    SongHeader& h = song.header;
    std::memcpy(h.magic, "ZQK", 3);
    h.flags = kEditableFlag;
    h.headerSize = kHeaderBytes;
    h.musicWait = 150;
    h.loopStart = 0;
    h.loopEnd = 256;
    h.musicSize = 256;
    for (int t = 0; t < kMelodicTrackCount; ++t) {
        TrackInstrument& inst = h.instruments[t];
        inst.icon = static_cast<std::uint8_t>(t);
        inst.octave = static_cast<std::uint8_t>(3 - t);
        inst.reservedByte1 = 0;
        inst.reservedByte2 = 0;
        inst.volume = 250;
        inst.length = 11000;
        inst.reservedWord1 = 0;
        inst.reservedWord2 = 0;
        std::memcpy(inst.waveform, DefaultWaveform().data(), sizeof inst.waveform);
        std::memcpy(inst.envelope, DefaultEnvelope().data(), sizeof inst.envelope);
    }
    h.drumVolume = 250;
    for (auto& track : song.tracks) track.assign(h.musicSize, 0);
}

SongCheck CheckSongFile(const std::string& path) {
    return ReadSongFile(path, SongSource::RegularFile, true).check;
}

// A read error returns 0 before any bytes are parsed, so the song is left as it was.
int LoadSong(Song& song, const std::string& path, std::string* error) {
    const SongFileRead read = ReadSongFile(path);
    if (read.check == SongCheck::Unreadable || !read.error.empty()) {
        if (error) *error = read.error;
        return 0;
    }
    return LoadSongBytes(song, read.bytes, error);
}

// ReadAsEmpty lets short files load, with missing step words taken as empty steps.
int LoadSongBytes(Song& song, std::span<const std::uint8_t> bytes, std::string* error) {
    const SongBytesStatus status = ReadSongBytes(bytes, song, ShortSong::ReadAsEmpty);
    if (status == SongBytesStatus::TooLarge && error) {
        // On TooLarge the song's header was not replaced, so the asked-for count is re-read from
        // offset 20 of the bytes when they reach that far.
        std::uint32_t steps = song.header.musicSize;
        if (bytes.size() >= offsetof(SongHeader, musicSize) + sizeof steps)
            std::memcpy(&steps, bytes.data() + offsetof(SongHeader, musicSize), sizeof steps);
        *error = "the header asks for " + std::to_string(steps) + " steps per track; at most " +
                 std::to_string(kMaxLoadableMusicSize) + " are supported";
    } else if (status == SongBytesStatus::NoMemory && error) {
        *error = "not enough memory for the song";
    }
    return status == SongBytesStatus::Ok ? 1 : 0;
}

// The song is written through a FileReplacement that owns the temporary file and the replacement
// of the target.
int SaveSong(const Song& song, const std::string& path, std::string* error) {
    FileReplacement replacement(path);
    std::FILE* file = replacement.Stream();
    bool ok = file && WriteSong(file, song);
    // EIO is used when a failed write left errno at 0.
    if (!ok) replacement.Abandon(errno ? errno : EIO);
    // Commit runs after an Abandon too. The result is 1 only when both the writing and Commit
    // succeeded.
    ok = replacement.Commit() && ok;
    // What killed saves of this song left behind, now that this one is through.
    if (ok) RemoveStaleTemporaries(replacement.Target());
    if (!ok && error)
        *error = replacement.ErrorText().empty() ? "write failed" : replacement.ErrorText();
    return ok ? 1 : 0;
}

// resize keeps existing words and fills any growth with 0, the empty step.
void ResizeTracks(Song& song) {
    for (auto& track : song.tracks) track.resize(song.header.musicSize, 0);
}
