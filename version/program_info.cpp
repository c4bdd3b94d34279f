// The --version and --help answers the three programs give.
#include "version/program_info.h"

#include "zqk_version.h"

// Returns the same constant that PrintVersion writes.
std::string_view ProjectVersion() {
    return kZqkVersion;
}

void PrintVersion(std::ostream& out, std::string_view program) {
    out << program << " (ZQK Studio) " << kZqkVersion << '\n';
}

bool AnswerInfoOption(int argc, const char* const* argv, std::string_view program,
                      std::string_view usage, std::ostream& out) {
    // Exactly one argument after the program name is required, so "--version song.zqk" gives argc
    // 3 and is left to the caller.
    if (argc != 2) return false;
    const std::string_view option = argv[1];
    if (option == "--version") {
        PrintVersion(out, program);
        return true;
    }
    if (option == "--help") {
        out << usage;
        return true;
    }
    // Any other lone argument, such as a song path, writes nothing.
    return false;
}
