// The framing of a Standard MIDI File, checked byte by byte before the MIDI-file
// library sees it: the library trusts chunk sizes, track counts and running status,
// and counts time in plain ints.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Larger files are refused unread; a long song is a few hundred kilobytes.
constexpr std::size_t kMaxMidiFileBytes = std::size_t{16} << 20;
constexpr std::uint32_t kMaxMidiTracks = 256;
// Pulses from the start beyond which an event is refused (the library's int time).
// It also keeps every time that the plain copy writes within four bytes.
constexpr std::uint64_t kMaxMidiPulses = 0x0FFFFFFF;

struct MidiFileShape {
    std::uint16_t format = 0;
    std::uint16_t tracks = 0;
    std::uint16_t ppqn = 0;  // pulses per quarter note
};

// Empty when the file is a format 0 or 1 file whose chunks, events and tempos are
// whole and sane; otherwise the first fault, said for a user. `plain`, when given,
// receives the file in the plain form the library reads safely: no chunks of other
// kinds, no extra header bytes, no running status, no system-exclusive messages.
std::string CheckMidiFile(std::span<const std::uint8_t> bytes, MidiFileShape& shape,
                          std::vector<std::uint8_t>* plain = nullptr);
