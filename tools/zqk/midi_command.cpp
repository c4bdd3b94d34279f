// zqk midi: a song as a Standard MIDI File.
#include <filesystem>

#include "export/midi_export.h"
#include "tools/zqk/engine_commands.h"
#include "tools/zqk/usage.h"

int RunMidiCommand(const std::vector<std::string>& args, ToolIo& io, const DrumLookup& drums) {
    std::string problem;
    auto parsed = ParseCommandArgs(args, 2, {"loops"}, {}, problem);
    if (!parsed) return UsageError(io, problem);
    const std::string& path = parsed->words[0];
    const std::string& out = parsed->words[1];
    MidiOptions options;
    if (auto it = parsed->values.find("loops"); it != parsed->values.end()) {
        const auto loops = ParseCount(it->second, 1, 100000);
        if (!loops) return UsageError(io, "--loops takes a count from 1 to 100000");
        options.loops = static_cast<std::uint32_t>(*loops);
    }
    Song song;
    if (!LoadSongForTool(path, song, io)) return kExitFailure;
    options.title = std::filesystem::path(path).stem().string();
    const MidiResult result = ExportMidi(song, drums, out, options);
    if (!result.ok) {
        ReportFileError(io, result.songProblem ? path : out,
                        result.songProblem ? result.problem : "cannot be written: " + result.problem);
        return kExitFailure;
    }
    if (result.notesLeftOut > 0) {
        io.err << "zqk: warning: " << result.notesLeftOut
               << " notes above MIDI note 127 (octave too high) were left out\n";
    }
    io.out << out << ": " << result.steps << " steps, " << result.notes << " notes\n";
    return kExitOk;
}
