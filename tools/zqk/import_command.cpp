// zqk import: prints what it did and what it dropped.
#include "tools/zqk/import_command.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "base/readable_file.h"
#include "import/midi_import.h"
#include "song/song_file.h"
#include "tools/zqk/usage.h"

namespace {

// "1,2,4": up to three channels 1..16 but not 10, none twice.
bool ParseChannels(const std::string& text, std::vector<int>& channels, std::string& problem) {
    // Splitting on ',' with getline yields no final empty part after a trailing comma, so the
    // trailing-comma case is caught by the check after the loop.
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        const auto channel = ParseCount(part, 1, 16);
        if (!channel) {
            problem = "--tracks takes channels 1 to 16 separated by commas, such as 1,2,4";
            return false;
        }
        const int c = static_cast<int>(*channel);
        // The channel is compared one above kMidiDrumChannel, and the message names it channel 10;
        // drums are never a melodic choice.
        if (c == kMidiDrumChannel + 1) {
            problem = "--tracks: channel 10 holds the drums and always fills Track P";
            return false;
        }
        // The linear search is enough for at most three channels; a duplicate ends parsing at
        // once.
        if (std::find(channels.begin(), channels.end(), c) != channels.end()) {
            problem = "--tracks names channel " + std::to_string(c) + " twice";
            return false;
        }
        channels.push_back(c);
    }
    // channels.empty() is tested first, so text.back() is never reached on empty text; "1,2,"
    // passes the loop but is refused here.
    if (channels.empty() || channels.size() > kMelodicTrackCount || text.back() == ',') {
        problem = "--tracks takes one to three channels, such as 1,2,4";
        return false;
    }
    return true;
}

}  // namespace

int RunImportCommand(const std::vector<std::string>& args, ToolIo& io) {
    std::string problem;
    // Exactly two words, IN and OUT, and only the --tracks option are accepted.
    auto parsed = ParseCommandArgs(args, 2, {"tracks"}, {}, problem);
    if (!parsed) return UsageError(io, problem);
    MidiImportOptions options;
    if (auto it = parsed->values.find("tracks"); it != parsed->values.end()) {
        if (!ParseChannels(it->second, options.channels, problem)) return UsageError(io, problem);
    }
    const std::string& in = parsed->words[0];
    const std::string& out = parsed->words[1];
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling symlink at OUT counts as existing
    // and is never written through.
    if (std::filesystem::exists(std::filesystem::symlink_status(out, ec))) {
        ReportFileError(io, out, "already exists; not overwritten");
        return kExitFailure;
    }
    // The output and input checks come before any parsing, so a plain I/O failure is status 1 and
    // no output is created.
    if (!OpensForReading(in)) {
        ReportFileError(io, in, "cannot be read");
        return kExitFailure;
    }
    MidiImportReport report;
    const std::optional<Song> song = ImportMidiFile(in, options, report, problem);
    if (!song) {
        // A file that is there but is no MIDI file we can read: the input is wrong.
        ReportFileError(io, in, problem);
        return kExitUsage;
    }
    // The song is saved only after a full import, so a broken MIDI file leaves no OUT file behind.
    if (std::string why; SaveSong(*song, out, &why) != 1) {
        ReportFileError(io, out, "cannot be written: " + why);
        return kExitFailure;
    }
    io.out << out << ": from " << in << '\n';
    // Each report line, such as which channel filled which track and which channels were not used,
    // is indented under the header line.
    for (const std::string& line : report.Lines()) io.out << "  " << line << '\n';
    return kExitOk;
}
