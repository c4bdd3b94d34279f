// What every zqk command gets: its arguments, the output streams and the exit codes.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "song/song.h"

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // a file could not be read, is not a song, or could not be written
constexpr int kExitUsage = 2;    // bad arguments

struct ToolIo {
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal = false;  // progress of long renders is shown only on a terminal
    std::chrono::milliseconds progressDelay{
        300};  // a render shows progress once it has run this long
    // The help texts in the user's language; null: English as written.
    std::string (*translate)(std::string_view english) = nullptr;
};

// A command's arguments after the command name: plain words and --options.
struct CommandArgs {
    std::vector<std::string> words;
    std::map<std::string, std::string> values;  // --name N or --name=N
    std::set<std::string> flags;                // --name
};

// Splits args; options may stand anywhere. Empty optional (and `problem` set) for an
// unknown option, a missing value or the wrong number of words.
std::optional<CommandArgs> ParseCommandArgs(const std::vector<std::string>& args,
                                            std::size_t wordCount,
                                            const std::set<std::string>& valueOptions,
                                            const std::set<std::string>& flagOptions,
                                            std::string& problem);

// A whole number in [low, high], digits only; empty when it is anything else.
std::optional<std::uint64_t> ParseCount(const std::string& text, std::uint64_t low,
                                        std::uint64_t high);

// Checks and loads a song for a command, reading the file once ("-" is standard input;
// a pipe is read to its end, nothing else but a regular file is taken). On failure
// prints "zqk: PATH: why" and returns false. `fileSize`, when given, gets the file's size.
bool LoadSongForTool(const std::string& path, Song& song, ToolIo& io,
                     std::uint64_t* fileSize = nullptr);

// Whether `out` is "-" or names the file behind standard output (/dev/stdout): the
// command's own report then goes to the error stream, away from the file's bytes.
bool IsStandardOutput(const std::string& out);

// Prints "zqk: PATH: why" to the error stream.
void ReportFileError(ToolIo& io, const std::string& path, const std::string& why);
