// zqk commands that work on song files alone: new, info, copy.
#include "tools/zqk/file_commands.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "song/song_file.h"
#include "tools/zqk/usage.h"

namespace {

// Each field prints as "name: value" on its own line; flags are shown as two hex digits such as
// 0x01, which fits the 8-byte buffer with its terminator.
void PrintHeader(const SongHeader& h, std::ostream& out) {
    char flags[8];
    std::snprintf(flags, sizeof flags, "0x%02X", static_cast<unsigned>(h.flags));
    // The magic is printed as exactly three characters, so it needs no terminator.
    out << "magic: " << std::string(h.magic, 3) << '\n'
        << "flags: " << flags << '\n'
        << "editable: " << ((h.flags & kEditableFlag) ? "yes" : "no") << '\n'
        << "headerSize: " << h.headerSize << '\n'
        << "musicWait: " << h.musicWait << '\n'
        << "loopStart: " << h.loopStart << '\n'
        << "loopEnd: " << h.loopEnd << '\n'
        << "musicSize: " << h.musicSize << '\n'
        << "drumVolume: " << h.drumVolume << '\n';
    for (int t = 0; t < kMelodicTrackCount; ++t) {
        const TrackInstrument& inst = h.instruments[t];
        // Melodic tracks are numbered from 0 here: track0, track1 and so on.
        const std::string name = "track" + std::to_string(t);
        out << name << ".octave: " << static_cast<unsigned>(inst.octave) << '\n'
            << name << ".icon: " << static_cast<unsigned>(inst.icon) << '\n'
            << name << ".length: " << inst.length << '\n'
            << name << ".volume: " << inst.volume << '\n';
    }
}

}  // namespace

int RunNewCommand(const std::vector<std::string>& args, ToolIo& io) {
    std::string problem;
    // One positional word, with no valued options and no flags.
    auto parsed = ParseCommandArgs(args, 1, {}, {}, problem);
    if (!parsed) return UsageError(io, problem);
    const std::string& path = parsed->words[0];
    struct stat info {};
    // lstat also finds a dangling symbolic link, so any existing name, even a broken link, is
    // refused rather than written through.
    if (lstat(path.c_str(), &info) == 0) {
        ReportFileError(io, path, "already exists; not overwritten");
        return kExitFailure;
    }
    Song song;
    InitNewSong(song);
    // SaveSong reports success as 1; any other value is reported with its reason and exits with
    // kExitFailure.
    if (std::string why; SaveSong(song, path, &why) != 1) {
        ReportFileError(io, path, "cannot be written: " + why);
        return kExitFailure;
    }
    return kExitOk;
}

int RunInfoCommand(const std::vector<std::string>& args, ToolIo& io) {
    std::string problem;
    auto parsed = ParseCommandArgs(args, 1, {}, {}, problem);
    if (!parsed) return UsageError(io, problem);
    const std::string& path = parsed->words[0];
    Song song;
    std::uint64_t actual = 0;
    if (!LoadSongForTool(path, song, io, &actual)) return kExitFailure;
    // The expected size is the header plus 16 bytes per step; for musicSize 32 that is
    // kHeaderBytes + 512. It is printed next to the real size, so a short or padded file shows.
    const std::uint64_t promised = kHeaderBytes + 16ull * song.header.musicSize;
    PrintHeader(song.header, io.out);
    io.out << "fileSize: " << actual << " of " << promised << '\n';
    return kExitOk;
}

int RunCopyCommand(const std::vector<std::string>& args, ToolIo& io) {
    std::string problem;
    auto parsed = ParseCommandArgs(args, 2, {"size"}, {"lock"}, problem);
    if (!parsed) return UsageError(io, problem);
    std::optional<std::uint64_t> size;
    if (auto it = parsed->values.find("size"); it != parsed->values.end()) {
        // A value that is not a number or lies outside 1..kMaxCopySize makes ParseCount return
        // nothing, and the command ends with a usage error before any file is read.
        size = ParseCount(it->second, 1, kMaxCopySize);
        if (!size)
            return UsageError(
                io, "--size takes a step count from 1 to " + std::to_string(kMaxCopySize));
    }
    const std::string& from = parsed->words[0];
    const std::string& to = parsed->words[1];
    Song song;
    if (!LoadSongForTool(from, song, io)) return kExitFailure;
    if (size) {
        // The new step count is set first, then ResizeTracks fits the tracks to it.
        song.header.musicSize = static_cast<std::uint32_t>(*size);
        ResizeTracks(song);
    }
    // Only the editable bit is cleared; the other flag bits are kept as read.
    if (parsed->flags.count("lock")) song.header.flags &= static_cast<std::uint8_t>(~kEditableFlag);
    if (std::string why; SaveSong(song, to, &why) != 1) {
        ReportFileError(io, to, "cannot be written: " + why);
        return kExitFailure;
    }
    return kExitOk;
}
