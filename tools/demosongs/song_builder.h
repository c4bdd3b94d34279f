// Small helpers for writing songs in code: note patterns, drawn waveforms and envelopes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "song/song.h"

using Waveform = std::array<std::int8_t, 256>;
using Envelope = std::array<std::int8_t, 64>;

// Key 0..23 of a note name ("C4", "F#3", "Bb5") on a track whose octave field is
// `octave` (key 0 of octave 3 is C4, about 261 Hz); -1 when the name is not a note
// or lies outside the track's two octaves.
int KeyOfNote(std::string_view name, int octave);

// Writes a pattern into a melodic or percussion track from `firstStep` on, one
// space-separated token per step: "." leaves the step as it is, a note name (or
// several joined with '+') adds their keys. Returns the number of steps written;
// -1 (nothing written) when a token is not a note of the track or runs past the song.
int PutNotes(Song& song, int track, std::uint32_t firstStep, std::string_view pattern);

// Drum tokens for the percussion track: one token per step, letters joined with '+'
// ("K+h", "."): K/k bass drum loud/soft, B/b second bass drum, S/s snare, O/o open hat,
// H/h closed hat, C/c cymbal.
int PutDrums(Song& song, std::uint32_t firstStep, std::string_view pattern);

// Sets the pan code of a track's step, keeping its keys.
void PutPan(Song& song, int track, std::uint32_t step, PanCode code);

// Drawn shapes, amplitude 1..99, sample 0 at (or near) zero.
Waveform SineWave(int amplitude);
// Sine plus its 2nd and 3rd harmonics at the given parts of the amplitude.
Waveform OrganWave(int amplitude, double second, double third);
// A sine pushed toward a square: hardness 0 is a sine, larger is squarer.
Waveform SoftSquareWave(int amplitude, double hardness);
Waveform SawWave(int amplitude);
Waveform TriangleWave(int amplitude);
// A pulse high for `duty` of 256 samples, level-shifted so it averages zero.
Waveform PulseWave(int amplitude, int duty);

// Rise over `attack` points to `peak`, fall exponentially toward `floor` with the
// given time constant in points, and fade to 1 over the last `release` points.
Envelope ShapedEnvelope(int attack, int peak, double decay, int floor, int release);
