// zqk help and each command's --help: the overview, every command's page, and its
// example run as written.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/zqk/zqk_fixture.h"
#include "tools/zqk/command_help.h"

namespace {

using namespace zqk_tool_test;

TEST_F(ZqkTest, HelpListsEveryCommand) {
    for (const std::vector<std::string>& asked : {std::vector<std::string>{"help"}, {"help", "--help"}, {"-h"}})
        EXPECT_EQ(Run(asked).out, Run({"--help"}).out);
    RunResult r = Run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.empty());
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
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{command.name, "--help"},
              std::vector<std::string>{"help", command.name},
              std::vector<std::string>{command.name, "SONG", "--help"}}) {
            RunResult r = Run(args);
            EXPECT_EQ(r.status, 0) << command.name;
            EXPECT_TRUE(r.err.empty()) << r.err;
            EXPECT_EQ(r.out.rfind(std::string("usage: zqk ") + command.synopsis + "\n", 0), 0u)
                << r.out;
            EXPECT_NE(r.out.find(std::string("Example:\n  zqk ") + command.name + " "),
                      std::string::npos)
                << r.out;
            EXPECT_EQ(r.out.find("Commands:"), std::string::npos) << "not the overview";
        }
    }
    RunResult render = Run({"help", "render"});
    for (const char* option : {"--format F", "--rate R", "--loop ", "--loops K", "--stems"})
        EXPECT_NE(render.out.find(option), std::string::npos) << option;
    EXPECT_NE(render.out.find("NAME-drums"), std::string::npos);
    EXPECT_EQ(Run({"help", "new"}).out.find("Options:"), std::string::npos);
}

// Every command's example is a command line the tool accepts (in table order: "new" first
// writes the song the others read).
TEST_F(ZqkTest, CommandHelpExamplesRun) {
    for (const CommandHelp& command : CommandHelps()) {
        std::vector<std::string> args;
        std::istringstream words(command.example);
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

}  // namespace
