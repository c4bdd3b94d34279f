// zqk import and the editor's opening of a .mid file: a MIDI file made into a song.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "import/midi_to_song.h"

// The song of MIDI file bytes; empty with `problem` set when the file is refused.
std::optional<Song> ImportMidiBytes(std::span<const std::uint8_t> bytes,
                                    const MidiImportOptions& options, MidiImportReport& report,
                                    std::string& problem);

// The same from a file.
std::optional<Song> ImportMidiFile(const std::string& path, const MidiImportOptions& options,
                                   MidiImportReport& report, std::string& problem);

// True for a path ending in ".mid" or ".midi", any case.
bool IsMidiPath(const std::string& path);

// "NAME.zqk" beside a MIDI file, or "NAME-2.zqk", "NAME-3.zqk" ... the first that does
// not exist yet.
std::string FreeSongPathBeside(const std::string& midiPath);
