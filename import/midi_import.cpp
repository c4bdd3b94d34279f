/*
 * Turns a Standard MIDI File into a song, from bytes in memory or from a file on disk, and picks a
 * free song name beside it. ImportMidiFile reads the whole file and passes the bytes to
 * ImportMidiBytes. ImportMidiBytes parses them with ReadMidiScore and converts the score with
 * SongFromMidi. A refusal at the parse step leaves its reason in `problem` and returns nothing.
 */
#include "import/midi_import.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/readable_file.h"
#include "import/midi_file_check.h"

std::optional<Song> ImportMidiBytes(std::span<const std::uint8_t> bytes,
                                    const MidiImportOptions& options, MidiImportReport& report,
                                    std::string& problem) {
    const std::optional<MidiScore> score = ReadMidiScore(bytes, problem);
    if (!score) return std::nullopt;
    return SongFromMidi(*score, options, report);
}

std::optional<Song> ImportMidiFile(const std::string& path, const MidiImportOptions& options,
                                   MidiImportReport& report, std::string& problem) {
    FilePtr file = OpenForReading(path);
    if (!file) {
        problem = std::string("cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    // Reading stops once the bytes pass kMaxMidiFileBytes, so at most one 64 KiB block beyond that
    // limit is held in memory.
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) {
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > kMaxMidiFileBytes) break;  // the check refuses it by its size
    }
    if (std::ferror(file.get())) {
        problem = "cannot be read";
        return std::nullopt;
    }
    return ImportMidiBytes(bytes, options, report, problem);
}

bool IsMidiPath(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext == ".mid" || ext == ".midi";
}

std::string FreeSongPathBeside(const std::string& midiPath) {
    const std::filesystem::path midi(midiPath);
    std::filesystem::path candidate = midi;
    candidate.replace_extension(".zqk");
    std::error_code ec;
    // symlink_status looks at a link itself, so a name taken by a link that points nowhere also
    // counts as taken.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++n) {
        candidate = midi.parent_path() / (midi.stem().string() + "-" + std::to_string(n) + ".zqk");
    }
    return candidate.string();
}
