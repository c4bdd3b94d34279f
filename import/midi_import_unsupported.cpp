// The MIDI import where libsmf is not built (the WebAssembly editor): no path counts as a
// MIDI file, so a chosen file is judged as a song, and the import itself refuses.
#include "import/midi_import.h"

namespace {
constexpr const char* kNoImport = "MIDI files cannot be imported in this build";
}

std::optional<Song> ImportMidiBytes(std::span<const std::uint8_t>, const MidiImportOptions&,
                                    MidiImportReport&, std::string& problem) {
    problem = kNoImport;
    return std::nullopt;
}

std::optional<Song> ImportMidiFile(const std::string&, const MidiImportOptions&, MidiImportReport&,
                                   std::string& problem) {
    problem = kNoImport;
    return std::nullopt;
}

bool IsMidiPath(const std::string&) {
    return false;
}

std::string FreeSongPathBeside(const std::string& midiPath) {
    return midiPath + ".zqk";
}
