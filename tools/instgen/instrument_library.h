// The instruments shipped in share/zqk/instruments: each a preset waveform and envelope
// with the octave, length, volume and icon that suit it.
#pragma once

#include <span>
#include <string_view>

#include "song/instrument_file.h"

struct LibraryInstrument {
    std::string_view fileName;  // inside share/zqk/instruments
    int wave;                   // preset 1..9
    int envelope;               // preset 1..9
    std::uint8_t octave;
    std::int32_t length;
    std::int32_t volume;
    std::uint8_t icon;
};

std::span<const LibraryInstrument> InstrumentLibrary();

InstrumentSound SoundOfLibraryInstrument(const LibraryInstrument& instrument);
