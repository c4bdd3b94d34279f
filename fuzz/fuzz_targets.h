// The fuzz targets' bodies: each takes one input of any bytes, runs it through the
// programs' own entry points and aborts (after a line on stderr) when a result is wrong.
// Memory errors and undefined behaviour are the sanitizers' to report.
#pragma once

#include <cstdint>
#include <span>

// A song file: checking, loading, saving, reloading, voices and a few hundred steps.
void FuzzSongFile(std::span<const std::uint8_t> file);
// A BMP file: the decoder, the colour-table reader and every picture of the editor.
void FuzzPicture(std::span<const std::uint8_t> file);
// A drum WAVE image: the drum loader, the kit and the mixer playing it.
void FuzzDrumImage(std::span<const std::uint8_t> image);
// Song bytes through the C library: loading, then a player rendering with controls.
void FuzzLibrary(std::span<const std::uint8_t> song);
// A song patch and a sequence of input events driving the headless editor.
void FuzzEditorInput(std::span<const std::uint8_t> input);
// A MIDI file: the importer's check, the MIDI-file library and the song made of it.
void FuzzMidiFile(std::span<const std::uint8_t> file);
// An instrument file, and the same bytes as a pasted clipboard line.
void FuzzInstrumentFile(std::span<const std::uint8_t> file);
