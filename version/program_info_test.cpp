// The --version and --help answers.
#include "version/program_info.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// One row: argv with the program name at index 0, the expected return value and the exact text
// expected in out.
struct InfoCase {
    std::vector<const char*> argv;
    bool answered;
    const char* output;
};

TEST(ProgramInfo, AnswersOnlyALoneVersionOrHelpOption) {
    // Built from the program name passed to AnswerInfoOption, not from argv[0] "player".
    const std::string version =
        std::string("zqk-player (ZQK Studio) ") + ZQK_PROJECT_VERSION + "\n";
    const InfoCase cases[] = {
        {{"player", "--version"}, true, version.c_str()},
        {{"player", "--help"}, true, "usage text\n"},
        {{"player"}, false, ""},
        {{"player", "song.zqk"}, false, ""},
        {{"player", "--version", "song.zqk"}, false, ""},  // a path with blanks, split by the shell
        {{"player", "--versions"}, false, ""},
    };
    for (const InfoCase& c : cases) {
        std::ostringstream out;
        // argc comes from the vector size, so {"player"} gives 1 and the three-element row gives
        // 3.
        const bool answered = AnswerInfoOption(static_cast<int>(c.argv.size()), c.argv.data(),
                                               "zqk-player", "usage text\n", out);
        // argv.back() names the failing row in the message.
        EXPECT_EQ(answered, c.answered) << c.argv.back();
        EXPECT_EQ(out.str(), c.output) << c.argv.back();
    }
}

}  // namespace
