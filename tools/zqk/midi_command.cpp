// zqk midi: a song as a Standard MIDI File.
#include <cctype>
#include <filesystem>

#include "export/midi_export.h"
#include "song/song_input.h"
#include "tools/zqk/engine_commands.h"
#include "tools/zqk/usage.h"

namespace {

// "-", or a name ending in .mid or .midi (in any case).
bool IsMidiName(const std::string& out) {
    // "-" passes whatever it ends in, since it stands for standard output.
    if (out == "-") return true;
    std::string extension = std::filesystem::path(out).extension().string();
    // The cast to unsigned char keeps tolower defined for bytes above 127; lowering the extension
    // lets "SONG.MID" and "song.Midi" both pass.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".mid" || extension == ".midi";
}

}  // namespace

int RunMidiCommand(const std::vector<std::string>& args, ToolIo& io, const DrumLookup& drums) {
    std::string problem;
    // Exactly two words, the song and the output, with --loops as the only option that takes a
    // value.
    auto parsed = ParseCommandArgs(args, 2, {"loops"}, {}, problem);
    if (!parsed) return UsageError(io, problem);
    const std::string& path = parsed->words[0];
    const std::string& out = parsed->words[1];
    if (!IsMidiName(out))
        return UsageError(
            io, out + ": a MIDI file's name ends in .mid or .midi (or is - for standard output)");
    MidiOptions options;
    options.writeThrough = true;
    if (auto it = parsed->values.find("loops"); it != parsed->values.end()) {
        const auto loops = ParseCount(it->second, 1, 100000);
        if (!loops) return UsageError(io, "--loops takes a count from 1 to 100000");
        options.loops = static_cast<std::uint32_t>(*loops);
    }
    Song song;
    if (!LoadSongForTool(path, song, io)) return kExitFailure;
    // The MIDI title is the input's file name without folder or extension, "night-drive" for
    // "examples/night-drive.zqk", and empty when the song comes from standard input.
    options.title = path == kStandardInputName ? "" : std::filesystem::path(path).stem().string();
    const MidiResult result = ExportMidi(song, drums, out, options);
    if (!result.ok) {
        // A problem with the song names the input path; any other problem names the output and
        // says it cannot be written.
        ReportFileError(
            io, result.songProblem ? path : out,
            result.songProblem ? result.problem : "cannot be written: " + result.problem);
        return kExitFailure;
    }
    if (result.notesLeftOut > 0) {
        io.err << "zqk: warning: " << result.notesLeftOut
               << " notes above MIDI note 127 (octave too high) were left out\n";
    }
    (IsStandardOutput(out) ? io.err : io.out)
        << out << ": " << result.steps << " steps, " << result.notes << " notes\n";
    return kExitOk;
}
