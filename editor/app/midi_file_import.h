// The desktop's MIDI import for the editor's open: a chosen MIDI file made into a song
// through the import library (libsmf).
#pragma once

#include "editor/state/midi_import_port.h"

class MidiFileImport final : public MidiImportPort {
  public:
    bool IsMidiPath(const std::string& path) const override;
    std::optional<Song> Import(const std::string& path, std::vector<std::string>& report,
                               std::string& problem) override;
    std::string FreeSongPathBeside(const std::string& midiPath) const override;
};
