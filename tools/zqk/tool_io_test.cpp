// Songs every command refuses to read: missing, not a song, too big, a folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/zqk/zqk_fixture.h"

namespace fs = std::filesystem;

namespace {

using namespace zqk_tool_test;

// Checks that every command that reads a song fails the same way on a bad song: status 1, a "zqk:
// PATH: ..." line on the error stream, and no output file left behind. Each case pairs a command
// with its arguments, and RunWith puts real paths in place of the placeholders, so each TEST_P
// runs once per command. A last case shows that a folder given as a song is refused when opened.
struct FileErrorCase {
    const char* name;
    std::vector<std::string> args;  // BAD stands for the file under test
};

class ZqkFileErrorTest : public ZqkTest, public ::testing::WithParamInterface<FileErrorCase> {
  protected:
    // BAD becomes the file under test, and OUT and OUT.mid become paths in the test folder; other
    // arguments pass unchanged.
    RunResult RunWith(const std::string& bad) {
        std::vector<std::string> args;
        for (const std::string& a : GetParam().args) {
            args.push_back(a == "BAD"       ? bad
                           : a == "OUT"     ? PathOf("out")
                           : a == "OUT.mid" ? PathOf("out.mid")
                                            : a);
        }
        return Run(args);
    }
};

TEST_P(ZqkFileErrorTest, MissingFileExitsOneNamingIt) {
    const std::string bad = PathOf("missing.zqk");
    RunResult r = RunWith(bad);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("zqk: " + bad + ": "), std::string::npos) << r.err;
    // A missing file is unreadable, not a non-song and not a usage error.
    EXPECT_EQ(r.err.find("not a zqk song file"), std::string::npos);
    EXPECT_EQ(r.err.find("usage"), std::string::npos);
    EXPECT_FALSE(fs::exists(PathOf("out")));
    EXPECT_FALSE(fs::exists(PathOf("out.mid")));
}

TEST_P(ZqkFileErrorTest, NonSongExitsOneWithTheInvalidFileText) {
    const std::string bad = PathOf("picture.bmp");
    WriteFile(bad, Bytes{'B', 'M', 1, 2, 3, 4, 5, 6});
    RunResult r = RunWith(bad);
    EXPECT_EQ(r.status, 1);
    // The whole error stream is compared, so this must be its only line.
    EXPECT_EQ(r.err, "zqk: " + bad + ": not a zqk song file\n");
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(fs::exists(PathOf("out")));
}

TEST_P(ZqkFileErrorTest, HugeMusicSizeExitsOneWithoutLoading) {
    const std::string bad = PathOf("huge.zqk");
    Bytes b = ReadFile(NewSong());
    b[20] = 0x01;  // musicSize 0x10000101 = 268435713
    b[23] = 0x10;
    WriteFile(bad, b);
    RunResult r = RunWith(bad);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("zqk: " + bad + ": "), std::string::npos);
    // The message names both the size read from the file and 1048576.
    EXPECT_NE(r.err.find("268435713"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("1048576"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ZqkFileErrorTest,
    ::testing::Values(FileErrorCase{"Info", {"info", "BAD"}},
                      FileErrorCase{"Copy", {"copy", "BAD", "OUT"}},
                      FileErrorCase{"Samples", {"samples", "BAD", "OUT"}},
                      FileErrorCase{"Trace", {"trace", "BAD", "4"}},
                      FileErrorCase{"Render", {"render", "BAD", "OUT", "--format", "wav"}},
                      FileErrorCase{"RenderLoop",
                                    {"render", "BAD", "OUT", "--format", "ogg", "--loop"}},
                      FileErrorCase{"Midi", {"midi", "BAD", "OUT.mid"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZqkTest, AFolderIsAFileThatCannotBeRead) {
    RunResult r = Run({"info", folder_.string()});
    EXPECT_EQ(r.status, 1);
    // The reader's own reason is printed here, not the fallback "cannot be read" of
    // LoadSongForTool.
    EXPECT_NE(r.err.find("zqk: " + folder_.string() + ": cannot open"), std::string::npos) << r.err;
}

}  // namespace
