// zqk help and each command's --help: the overview, every command's page, and its
// example run as written.
#include "tools/zqk/command_help.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/zqk/zqk_fixture.h"

namespace {

using namespace zqk_tool_test;

// "help", "help --help" and "-h" must each print exactly what "--help" prints.
TEST_F(ZqkTest, HelpListsEveryCommand) {
    for (const std::vector<std::string>& asked :
         {std::vector<std::string>{"help"}, {"help", "--help"}, {"-h"}})
        EXPECT_EQ(Run(asked).out, Run({"--help"}).out);
    RunResult r = Run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.empty());
    // Synopses and some option names must appear in the overview word for word.
    for (const char* word :
         {"new SONG", "info SONG", "copy SONG OUT [--size N] [--lock]", "samples SONG DIR",
          "trace SONG TICKS [--once]", "render SONG OUT [options]", "--loop", "--stems",
          "midi SONG OUT.mid [--loops K]", "--help", "--version"}) {
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
}

// Both ways of asking give the command's own page: usage, options and an example.
TEST_F(ZqkTest, CommandHelpShowsUsageOptionsAndExample) {
    for (const CommandHelp& command : CommandHelps()) {
        // The third form puts --help after a positional word; it must still show the page instead
        // of running the command.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{command.name, "--help"},
              std::vector<std::string>{"help", command.name},
              std::vector<std::string>{command.name, "SONG", "--help"}}) {
            RunResult r = Run(args);
            EXPECT_EQ(r.status, 0) << command.name;
            EXPECT_TRUE(r.err.empty()) << r.err;
            // rfind at position 0 tests a prefix: the page must begin with the usage line.
            EXPECT_EQ(r.out.rfind(std::string("usage: zqk ") + command.synopsis + "\n", 0), 0u)
                << r.out;
            EXPECT_NE(r.out.find(std::string("Example:\n  zqk ") + command.name + " "),
                      std::string::npos)
                << r.out;
            // A command page must not be the overview, which is the only text with a "Commands:"
            // heading.
            EXPECT_EQ(r.out.find("Commands:"), std::string::npos) << "not the overview";
        }
    }
    RunResult render = Run({"help", "render"});
    for (const char* option : {"--format F", "--rate R", "--loop ", "--loops K", "--stems"})
        EXPECT_NE(render.out.find(option), std::string::npos) << option;
    EXPECT_NE(render.out.find("NAME-drums"), std::string::npos);
    // "new" has no options, so its page must have no Options heading.
    EXPECT_EQ(Run({"help", "new"}).out.find("Options:"), std::string::npos);
}

// Every command's example is a command line the tool accepts (in table order: "new" first
// writes the song the others read).
TEST_F(ZqkTest, CommandHelpExamplesRun) {
    for (const CommandHelp& command : CommandHelps()) {
        std::vector<std::string> args;
        std::istringstream words(command.example);
        // Words holding a '.' and the word "sounds" are file names and are moved into the test
        // folder; "copy song.zqk short.zqk --size 64" becomes copy, FOLDER/song.zqk,
        // FOLDER/short.zqk, --size, 64.
        for (std::string word; words >> word;)
            args.push_back(word.find('.') != std::string::npos || word == "sounds"
                               ? (folder_ / word).string()
                               : word);
        ASSERT_FALSE(args.empty());
        EXPECT_EQ(args[0], command.name);
        RunResult r = Run(args);
        EXPECT_EQ(r.status, 0) << command.example << ": " << r.err;
    }
}

// The language reaches the commands only as the translate function main hands in.
std::string Marked(std::string_view english) {
    // Marks each text that passed through the translate function, so the output shows which parts
    // were translated.
    return "@tr:" + std::string(english);
}

TEST(ZqkHelpLanguage, HelpGoesThroughTheTranslateFunctionGiven) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"help", "render"}}) {
        std::ostringstream out, err;
        ToolIo io{out, err};
        // The first run has no translate function and gives the English baseline; the second run
        // sets Marked and reuses the same streams.
        EXPECT_EQ(RunZqk(args, io, BuiltInDrums()), kExitOk);
        const std::string english = out.str();
        io.translate = Marked;
        out.str("");
        EXPECT_EQ(RunZqk(args, io, BuiltInDrums()), kExitOk);
        // Markers must be absent from the English run and present in the translated one.
        EXPECT_EQ(english.find("@tr:"), std::string::npos) << args[0];
        EXPECT_NE(out.str().find("@tr:"), std::string::npos) << args[0];
        EXPECT_NE(out.str(), english);
    }
}

}  // namespace

namespace {

// The program's help under the locale `locale` (LANGUAGE cleared, as a user's session may
// set it).
std::string HelpUnder(const std::string& locale, const std::string& arguments) {
    std::string out;
    // LANGUAGE is unset so that it cannot override LC_ALL and LANG; stderr is merged into the
    // captured text, so an error message would also break the comparisons.
    const std::string command = "env -u LANGUAGE LC_ALL=" + locale + " LANG=" + locale + " " +
                                ZQK_BINARY + " " + arguments + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    // If the shell cannot be started, the empty result makes the assertions below fail.
    if (!pipe) return out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
}

std::string FirstLine(std::string_view text) {
    return std::string(text.substr(0, text.find('\n')));
}

TEST(ZqkHelpLanguage, JapaneseUnderAJapaneseLocaleEnglishOtherwise) {
    // The first check tells a missing Japanese locale apart from untranslated help.
    ASSERT_NE(HelpUnder("ja_JP.UTF-8", "--help").find("コマンド:"), std::string::npos)
        << "no Japanese help: is the locale ja_JP.UTF-8 there (scripts/setup.sh as root)?";
    for (const CommandHelp& command : CommandHelps()) {
        SCOPED_TRACE(command.name);
        const std::string japanese = HelpUnder("ja_JP.UTF-8", std::string("help ") + command.name);
        EXPECT_EQ(japanese.rfind(std::string("使い方: zqk ") + command.synopsis + "\n", 0), 0u)
            << japanese;
        // Every text of the page is translated: no English summary or option text is left.
        EXPECT_EQ(japanese.find(FirstLine(command.summary)), std::string::npos) << japanese;
        if (*command.options != '\0') {
            EXPECT_NE(japanese.find("オプション:"), std::string::npos) << japanese;
            const std::string firstOption = FirstLine(command.options);
            // The option's description, from its two-blank separator on, must be absent; for
            // "--size N  the number of steps..." the test looks for "  the number of steps...".
            EXPECT_EQ(japanese.find(firstOption.substr(firstOption.find("  "))), std::string::npos)
                << japanese;
        }
        EXPECT_NE(japanese.find(std::string("例:\n  zqk ") + command.example), std::string::npos);
        for (const char* other : {"C", "POSIX", "C.UTF-8"}) {
            // C, POSIX and C.UTF-8 must each give exactly the English page that CommandHelpText
            // builds.
            EXPECT_EQ(HelpUnder(other, std::string("help ") + command.name),
                      CommandHelpText(command))
                << other;
        }
    }
    const std::string overview = HelpUnder("ja_JP.UTF-8", "--help");
    EXPECT_NE(overview.find("終了ステータス"), std::string::npos);
    EXPECT_EQ(overview.find("Exit status"), std::string::npos);
    // Under C the overview must equal OverviewText() with no language.
    EXPECT_EQ(HelpUnder("C", "--help"), OverviewText());
}

}  // namespace
