// The zqk program itself: its exit status, version and drum kit.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/zqk/zqk_fixture.h"

namespace fs = std::filesystem;

namespace {

using namespace zqk_tool_test;

// Runs the built binary through the shell with the given arguments after its name, so an empty
// string runs it with none; standard error is thrown away and standard output is captured into
// `out` only when it is given.
int RunBinary(const std::string& arguments, std::string* out = nullptr) {
    const std::string command = std::string(ZQK_BINARY) + " " + arguments + " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    std::string text;
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    const int status = pclose(pipe);
    if (out) *out = text;
    // A run ended by a signal counts as -1, like a failed popen, so it never matches a real exit
    // status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ZqkTest, TheProgramReturnsTheExitStatus) {
    std::string out;
    EXPECT_EQ(RunBinary("--help", &out), 0);
    EXPECT_NE(out.find("usage: zqk"), std::string::npos);
    EXPECT_EQ(RunBinary("--version", &out), 0);
    EXPECT_EQ(out, "zqk (ZQK Studio) " ZQK_PROJECT_VERSION "\n");  // the version set in CMake
    // No command at all is a usage error, 2, while a missing song file is an ordinary failure, 1.
    EXPECT_EQ(RunBinary(""), 2);
    EXPECT_EQ(RunBinary("info " + PathOf("missing.zqk")), 1);
    EXPECT_EQ(RunBinary("info " + NewSong(), &out), 0);
    EXPECT_NE(out.find("fileSize: 5144 of 5144"), std::string::npos);
    EXPECT_EQ(RunBinary("samples " + NewSong() + " " + PathOf("s")), 0);
    EXPECT_TRUE(fs::exists(PathOf("s/slot-484.wav")));  // the program carries the drum kit
}

}  // namespace
