// Ready-made waveforms and envelopes, picked with the number keys on the settings
// screen (1..9 the waveform, Shift+1..9 the envelope).
#pragma once

#include <cstdint>
#include <string_view>

#include "song/song.h"

constexpr int kPresetCount = 9;

// Name shown in the help and the README, for preset 1..9.
std::string_view WavePresetName(int number);
std::string_view EnvelopePresetName(int number);

// Fills one waveform period or one envelope with preset 1..9; false (and nothing
// written) for any other number.
bool FillWavePreset(int number, std::int8_t (&waveform)[256]);
bool FillEnvelopePreset(int number, std::int8_t (&envelope)[64]);
