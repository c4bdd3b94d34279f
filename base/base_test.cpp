#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/command_line.h"
#include "base/readable_file.h"

namespace {

TEST(ReadableFile, OnlyFilesThatOpenCount) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("readable_file_test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "song.zqk").string();
    std::ofstream(file) << "ZQK";
    EXPECT_TRUE(OpensForReading(file));
    EXPECT_FALSE(OpensForReading(dir.string()));  // a folder opens on Linux but is no file
    EXPECT_FALSE(OpensForReading((dir / "absent.zqk").string()));
    EXPECT_FALSE(OpensForReading(""));
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, ArgumentsJoinWithSingleSpaces) {
    const char* none[] = {"editor"};
    EXPECT_EQ(JoinCommandLine(1, none), "");
    const char* one[] = {"editor", "/tmp/a b.zqk"};
    EXPECT_EQ(JoinCommandLine(2, one), "/tmp/a b.zqk");
    const char* split[] = {"editor", "/tmp/a", "b.zqk"};
    EXPECT_EQ(JoinCommandLine(3, split), "/tmp/a b.zqk");
    const char* quoted[] = {"editor", "\"x.zqk\""};
    EXPECT_EQ(JoinCommandLine(2, quoted), "\"x.zqk\"");
    const std::string longArg(400, 'q');
    const char* longLine[] = {"editor", longArg.c_str()};
    EXPECT_EQ(JoinCommandLine(2, longLine).size(), 400u);
}

}  // namespace
