// Where the editor turns a chosen MIDI file into a song: the program's import (libsmf on
// the desktop). An editor without one judges every chosen file as a song.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "song/song.h"

class MidiImportPort {
  public:
    virtual ~MidiImportPort() = default;
    // True for a path this import takes as a MIDI file (".mid", ".midi").
    virtual bool IsMidiPath(const std::string& path) const = 0;
    // The song of the MIDI file at `path`, with what the import did in `report` (a line
    // each); empty with `problem` set when the file is refused.
    virtual std::optional<Song> Import(const std::string& path, std::vector<std::string>& report,
                                       std::string& problem) = 0;
    // A path for the new song beside `midiPath` that no file has yet.
    virtual std::string FreeSongPathBeside(const std::string& midiPath) const = 0;
};
