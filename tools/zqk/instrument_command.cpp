// zqk instrument export and import.
#include "tools/zqk/instrument_command.h"

#include <optional>

#include "song/instrument_file.h"
#include "song/song_file.h"
#include "tools/zqk/usage.h"

namespace {

// Track 1, 2, 3 or I, II, III: the melodic tracks; index 0..2.
std::optional<int> MelodicTrack(const std::string& word) {
    // The index t maps "1" or "I" to 0, up to "3" or "III" to 2; any other word, including "P" or
    // "4", gives nullopt.
    static const char* const kRoman[] = {"I", "II", "III"};
    for (int t = 0; t < kMelodicTrackCount; ++t) {
        if (word == std::to_string(t + 1) || word == kRoman[t]) return t;
    }
    return std::nullopt;
}

// The sound is validated before anything is written, so a value the file cannot hold leaves no OUT
// file.
int Export(const std::string& songPath, int track, const std::string& out, ToolIo& io) {
    Song song;
    if (!LoadSongForTool(songPath, song, io)) return kExitFailure;
    const InstrumentSound sound = SoundOf(song.header.instruments[track]);
    if (const std::string problem = InstrumentSoundProblem(sound); !problem.empty()) {
        ReportFileError(io, songPath,
                        "track " + std::to_string(track + 1) +
                            " cannot go into an instrument file: " + problem);
        return kExitFailure;
    }
    if (std::string problem; !WriteInstrumentFile(out, sound, problem)) {
        ReportFileError(io, out, problem);
        return kExitFailure;
    }
    io.out << out << ": track " << track + 1 << " of " << songPath << '\n';
    return kExitOk;
}

// Locked songs are refused before the instrument file is read, and the song is saved back to its
// own path only after every check has passed.
int Import(const std::string& songPath, int track, const std::string& in, ToolIo& io) {
    Song song;
    if (!LoadSongForTool(songPath, song, io)) return kExitFailure;
    if (!song.Editable()) {
        ReportFileError(io, songPath, "is locked; its instruments cannot be changed");
        return kExitFailure;
    }
    std::string problem;
    const std::optional<InstrumentSound> sound = ReadInstrumentFile(in, problem);
    if (!sound) {
        ReportFileError(io, in, problem);
        return kExitFailure;
    }
    // ApplySound changes only the chosen track's instrument, so other tracks and the song's
    // reserved bytes keep their values.
    ApplySound(*sound, song.header.instruments[track]);
    if (std::string why; SaveSong(song, songPath, &why) != 1) {
        ReportFileError(io, songPath, "cannot be written: " + why);
        return kExitFailure;
    }
    io.out << songPath << ": track " << track + 1 << " now plays " << in << '\n';
    return kExitOk;
}

}  // namespace

int RunInstrumentCommand(const std::vector<std::string>& args, ToolIo& io) {
    std::string problem;
    // The four words are ACTION SONG TRACK FILE; no options are accepted.
    auto parsed = ParseCommandArgs(args, 4, {}, {}, problem);
    if (!parsed) return UsageError(io, "instrument: " + problem);
    const std::string& action = parsed->words[0];
    // TRACK is checked before ACTION, so a bad track is reported first even when the action is
    // also wrong.
    const std::optional<int> track = MelodicTrack(parsed->words[2]);
    if (!track) return UsageError(io, "instrument: TRACK is 1, 2 or 3 (Track P has no instrument)");
    if (action == "export") return Export(parsed->words[1], *track, parsed->words[3], io);
    if (action == "import") return Import(parsed->words[1], *track, parsed->words[3], io);
    return UsageError(io, "instrument: the action is export or import, not '" + action + "'");
}
