// The instrument file (extension "zqki"): one melodic track's sound, to move between
// songs. 336 bytes, little-endian, no padding:
//   0   4  magic "ZQKI"
//   4   2  version, 1
//   6   1  octave, 0..5
//   7   1  icon, 0..99
//   8   4  length, samples per note, 1..44100
//   12  4  volume, 0..300
//   16  256 waveform, signed samples
//   272 64  envelope, signed points
// The same bytes, as hex after "zqk-instrument ", are the clipboard's one-line form.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "song/song.h"

constexpr std::uint16_t kInstrumentFileVersion = 1;
constexpr std::size_t kInstrumentFileBytes = 336;
constexpr std::string_view kInstrumentTextPrefix = "zqk-instrument ";

// The sound of a track as an instrument file holds it.
struct InstrumentSound {
    std::uint8_t octave = 0;
    std::uint8_t icon = 0;
    std::int32_t length = 0;
    std::int32_t volume = 0;
    std::int8_t waveform[256] = {};
    std::int8_t envelope[64] = {};
};

InstrumentSound SoundOf(const TrackInstrument& instrument);
// Sets the six fields; the reserved fields of the track stay as they were.
void ApplySound(const InstrumentSound& sound, TrackInstrument& instrument);

// Empty when every field lies within what the file allows; else why not.
std::string InstrumentSoundProblem(const InstrumentSound& sound);

std::vector<std::uint8_t> EncodeInstrument(const InstrumentSound& sound);
// The sound, or empty with `problem` set: wrong size, magic, version or a field out of range.
std::optional<InstrumentSound> DecodeInstrument(std::span<const std::uint8_t> bytes,
                                                std::string& problem);

// One line of text (no newline) and back; DecodeInstrumentText refuses other text.
std::string InstrumentText(const InstrumentSound& sound);
std::optional<InstrumentSound> DecodeInstrumentText(std::string_view text, std::string& problem);

// Whole file read and write; the write replaces OUT whole or not at all.
std::optional<InstrumentSound> ReadInstrumentFile(const std::string& path, std::string& problem);
bool WriteInstrumentFile(const std::string& path, const InstrumentSound& sound,
                         std::string& problem);
