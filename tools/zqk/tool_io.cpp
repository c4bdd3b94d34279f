// Argument parsing and song loading shared by the zqk commands.
#include "tools/zqk/tool_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <string_view>

#include "song/song_file.h"

// Splits a command's arguments into words, value options and flags, parses whole numbers within a
// range, tells whether an output path is the file behind standard output, and loads a song for a
// command. Commands call ParseCommandArgs first and LoadSongForTool after it. Every file problem
// goes through ReportFileError, so all messages take the form "zqk: PATH: why".
std::optional<CommandArgs> ParseCommandArgs(const std::vector<std::string>& args,
                                            std::size_t wordCount,
                                            const std::set<std::string>& valueOptions,
                                            const std::set<std::string>& flagOptions,
                                            std::string& problem) {
    CommandArgs parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" is a word, as is anything not starting with "--" and every argument once "--"
        // has been seen; each "--" itself is dropped.
        if (optionsEnded || a.size() < 3 || a.compare(0, 2, "--") != 0) {
            if (a == "--") {
                optionsEnded = true;
                continue;
            }
            parsed.words.push_back(a);
            continue;
        }
        std::string name = a.substr(2);
        std::optional<std::string> value;
        // --size=5 splits at the first '=' into name size and value 5; --size= gives an empty
        // value that still counts as given.
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (valueOptions.count(name)) {
            if (!value) {
                if (i + 1 >= args.size()) {
                    problem = "--" + name + " needs a value";
                    return std::nullopt;
                }
                // The next argument is taken as the value even when it starts with "--".
                value = args[++i];
            }
            parsed.values[name] = *value;
        } else if (flagOptions.count(name) && !value) {
            parsed.flags.insert(name);
        } else {
            problem = "unknown option " + a;
            return std::nullopt;
        }
    }
    if (parsed.words.size() != wordCount) {
        problem = parsed.words.size() < wordCount ? "missing arguments" : "too many arguments";
        return std::nullopt;
    }
    return parsed;
}

std::optional<std::uint64_t> ParseCount(const std::string& text, std::uint64_t low,
                                        std::uint64_t high) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts no sign or space, so "+5" and "-1" fail; at != end rejects trailing text
    // such as "5x", and an overflow sets ec.
    if (text.empty() || ec != std::errc() || at != end || value < low || value > high)
        return std::nullopt;
    return value;
}

bool IsStandardOutput(const std::string& out) {
    if (out == "-") return true;
    // The same device and inode mean the same file, so /dev/stdout or a file that standard output
    // was redirected to matches; a path that cannot be stat'ed never matches.
    struct stat named {};
    struct stat ours {};
    return stat(out.c_str(), &named) == 0 && fstat(STDOUT_FILENO, &ours) == 0 &&
           named.st_dev == ours.st_dev && named.st_ino == ours.st_ino;
}

void ReportFileError(ToolIo& io, const std::string& path, const std::string& why) {
    io.err << "zqk: " << path << ": " << why << '\n';
}

bool LoadSongForTool(const std::string& path, Song& song, ToolIo& io, std::uint64_t* fileSize) {
    // Read once: a pipe gives its bytes only once.
    const SongFileRead read = ReadSongFile(path, SongSource::ToolInput);
    const std::string name = path == kStandardInputName ? "standard input" : path;
    switch (read.check) {
        case SongCheck::Song:
            break;
        case SongCheck::NotASong: {
            const std::string why = read.error.empty() ? "not a zqk song file" : read.error;
            ReportFileError(io, name, why);
            return false;
        }
        case SongCheck::Unreadable:
            ReportFileError(io, name, read.error.empty() ? "cannot be read" : read.error);
            return false;
    }
    std::string why;
    if (LoadSongBytes(song, read.bytes, &why) != 1) {
        ReportFileError(io, name, why);
        return false;
    }
    if (fileSize) *fileSize = read.fileSize;
    return true;
}
