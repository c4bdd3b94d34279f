/*
 * Holds the fixed table of ten library instruments and turns one entry into an InstrumentSound.
 * Octave, icon, length and volume are copied as they stand, and the waveform and envelope are
 * filled from the numbered presets the entry names.
 */
#include "tools/instgen/instrument_library.h"

#include <array>

#include "song/instrument_presets.h"

namespace {

// Lengths are samples at 22050 Hz: 11025 is half a second.
constexpr std::array<LibraryInstrument, 10> kLibrary = {{
    {"square-lead.zqki", 1, 1, 3, 6600, 200, 3},
    {"pulse-lead.zqki", 2, 4, 3, 8800, 210, 4},
    {"thin-pulse-pluck.zqki", 3, 2, 4, 5500, 230, 5},
    {"triangle-bass.zqki", 4, 1, 1, 6600, 240, 6},
    {"saw-brass.zqki", 5, 6, 2, 11000, 190, 7},
    {"sine-pad.zqki", 6, 9, 2, 22000, 200, 8},
    {"organ.zqki", 7, 5, 3, 11000, 220, 9},
    {"soft-bell.zqki", 8, 4, 4, 22000, 240, 10},
    {"round-bass.zqki", 9, 2, 1, 8800, 220, 11},
    {"flute.zqki", 6, 7, 4, 13200, 210, 12},
}};

}  // namespace

std::span<const LibraryInstrument> InstrumentLibrary() {
    // The span views a constexpr array with static storage, so it stays valid for the whole
    // program; its order is the order instgen writes and checks the files in.
    return kLibrary;
}

InstrumentSound SoundOfLibraryInstrument(const LibraryInstrument& instrument) {
    InstrumentSound sound;
    sound.octave = instrument.octave;
    sound.icon = instrument.icon;
    sound.length = instrument.length;
    sound.volume = instrument.volume;
    // wave and envelope are preset numbers; for example square-lead's row {1, 1, 3, 6600, 200, 3}
    // gives wave preset 1, envelope preset 1, octave 3, length 6600 samples (0.3 s), volume 200
    // and icon 3.
    FillWavePreset(instrument.wave, sound.waveform);
    FillEnvelopePreset(instrument.envelope, sound.envelope);
    return sound;
}
