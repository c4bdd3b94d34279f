// The song in memory and its "zqk" file format: a 1048-byte header block and
// four tracks of 32-bit step words, all little-endian.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "SongHeader is read and written as raw little-endian bytes");

constexpr int kTrackCount = 4;  // tracks 0..2 melodic, 3 percussion
constexpr int kMelodicTrackCount = 3;
constexpr int kPercussionTrack = 3;
constexpr int kKeysPerTrack = 24;
constexpr std::uint32_t kHeaderBytes = 1048;
// Larger sizes would need gigabytes; such headers are refused on load.
constexpr std::uint32_t kMaxLoadableMusicSize = 1048576;

// One step of one track: bits 0-23 the key mask, bits 24-31 the pan code.
using StepWord = std::uint32_t;

// 0 = no change, 1..7 = left..right; 8..255 are ignored by playback.
using PanCode = std::uint8_t;

constexpr std::uint32_t KeyMask(StepWord w) {
    return w & 0x00FFFFFFu;
}
constexpr PanCode PanOf(StepWord w) {
    return static_cast<PanCode>(w >> 24);
}
constexpr StepWord WithPan(StepWord w, PanCode p) {
    return (w & 0x00FFFFFFu) | (static_cast<StepWord>(p) << 24);
}

#pragma pack(push, 1)
struct TrackInstrument {
    std::uint8_t octave;         // synthesizer factor is 2^octave
    std::uint8_t icon;           // note picture 0..99
    std::uint8_t reservedByte1;  // carried through, never interpreted
    std::uint8_t reservedByte2;  // carried through, never interpreted
    std::int32_t length;         // samples rendered per note (read as unsigned)
    std::int32_t volume;         // 0..300 volume scale of the track's voices
    std::int32_t reservedWord1;  // carried through, never interpreted
    std::int32_t reservedWord2;  // carried through, never interpreted
    std::int8_t waveform[256];   // one period, signed samples
    std::int8_t envelope[64];    // loudness over a note, 64 points
};

struct SongHeader {
    char magic[3];             // "ZQK"
    std::uint8_t flags;        // bit 7 editable; bits 0-6 reserved, carried through
    std::uint32_t headerSize;  // 1048 in a new song; never read
    std::uint32_t musicWait;   // milliseconds per step
    std::uint32_t loopStart;   // first step of the loop
    std::uint32_t loopEnd;     // exclusive end of the loop
    std::uint32_t musicSize;   // steps in every track
    TrackInstrument instruments[3];
    std::int32_t drumVolume;  // 0..300 volume scale of the percussion track
};
#pragma pack(pop)

static_assert(sizeof(TrackInstrument) == 340);
static_assert(offsetof(TrackInstrument, length) == 4);
static_assert(offsetof(TrackInstrument, waveform) == 20);
static_assert(offsetof(TrackInstrument, envelope) == 276);
static_assert(sizeof(SongHeader) == kHeaderBytes);
static_assert(offsetof(SongHeader, musicWait) == 8);
static_assert(offsetof(SongHeader, musicSize) == 20);
static_assert(offsetof(SongHeader, instruments) == 24);
static_assert(offsetof(SongHeader, drumVolume) == 1044);

constexpr std::uint8_t kEditableFlag = 0x80;

// The one song of a program: the header block and the four track arrays.
struct Song {
    SongHeader header{};
    std::array<std::vector<StepWord>, kTrackCount> tracks;

    bool Editable() const { return (header.flags & kEditableFlag) != 0; }
};
