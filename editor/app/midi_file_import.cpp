/*
 * Forwards the editor's MIDI import port to the import library. Import uses default options and
 * turns the report into lines even when no song results.
 */
#include "editor/app/midi_file_import.h"

#include "import/midi_import.h"

bool MidiFileImport::IsMidiPath(const std::string& path) const {
    return ::IsMidiPath(path);
}

std::optional<Song> MidiFileImport::Import(const std::string& path,
                                           std::vector<std::string>& report, std::string& problem) {
    MidiImportReport done;
    std::optional<Song> song = ImportMidiFile(path, {}, done, problem);
    report = done.Lines();
    return song;
}

std::string MidiFileImport::FreeSongPathBeside(const std::string& midiPath) const {
    return ::FreeSongPathBeside(midiPath);
}
