// zqk trace: what the sequencer plays, tick by tick, as the player plays it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/zqk/zqk_fixture.h"

namespace fs = std::filesystem;

namespace {

using namespace zqk_tool_test;

SongBuilder TraceSong() {
    SongBuilder b;
    b.Size(6).Loop(2, 4);
    b.Step(0, 0, 0x000001, 1)     // key 0 of track 0, far left first
        .Step(3, 0, 0x000003)     // loud and soft BASS1
        .Step(1, 1, 0x800000, 9)  // pan code 9 changes nothing
        .Step(2, 2, 0x000000, 7)  // a pan alone
        .Step(3, 2, 0x00C000,
              4)  // keys 14, 15: restarted even though the editor has no sound there
        .Step(0, 3, 0x000102)
        .Step(2, 3, 0x000001, 5)
        .Step(0, 4, 0x000001);  // past the loop end: never played
    return b;
}

TEST_F(ZqkTest, TraceLoopsLikeThePlayer) {
    ASSERT_TRUE(TraceSong().Save(PathOf("trace.zqk")));
    RunResult r = Run({"trace", PathOf("trace.zqk"), "7"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "0 0 pan0=96 400 472 473\n"
              "1 1 447\n"
              "2 2 pan2=420 pan3=256 486 487\n"
              "3 3 401 408 pan2=288 448\n"
              "4 2 pan2=420 pan3=256 486 487\n"
              "5 3 401 408 pan2=288 448\n"
              "6 2 pan2=420 pan3=256 486 487\n");
}

TEST_F(ZqkTest, TraceOnceStopsAtTheEnd) {
    ASSERT_TRUE(TraceSong().Save(PathOf("trace.zqk")));
    RunResult r = Run({"trace", PathOf("trace.zqk"), "100", "--once"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "0 0 pan0=96 400 472 473\n"
              "1 1 447\n"
              "2 2 pan2=420 pan3=256 486 487\n"
              "3 3 401 408 pan2=288 448\n"
              "4 4 stop\n");
    // Fewer ticks than the song: no stop line.
    EXPECT_EQ(Run({"trace", PathOf("trace.zqk"), "2", "--once"}).out,
              "0 0 pan0=96 400 472 473\n1 1 447\n");
    EXPECT_EQ(Run({"trace", PathOf("trace.zqk"), "0"}).out, "");
}

TEST_F(ZqkTest, TraceOfALoopStartOutsideTheSongIsSilent) {
    SongBuilder b;
    b.Size(3).Loop(5, 2).Step(0, 0, 1).Step(0, 1, 2);
    ASSERT_TRUE(b.Save(PathOf("out.zqk")));
    EXPECT_EQ(Run({"trace", PathOf("out.zqk"), "5"}).out, "0 0 400\n1 1 401\n2 5\n3 5\n4 5\n");
    EXPECT_EQ(Run({"trace", PathOf("out.zqk"), "5", "--once"}).out, "0 0 400\n1 1 401\n2 2 stop\n");
}

TEST_F(ZqkTest, TraceOfAShortFileReadsMissingStepsAsEmpty) {
    SongBuilder b;
    b.Size(16).Step(0, 0, 1).Step(3, 15, 1);
    ASSERT_TRUE(b.Save(PathOf("short.zqk")));
    Bytes bytes = ReadFile(PathOf("short.zqk"));
    bytes.resize(1048 + 4);
    WriteFile(PathOf("short.zqk"), bytes);
    RunResult r = Run({"trace", PathOf("short.zqk"), "17"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 8), "0 0 400\n");
    EXPECT_NE(r.out.find("\n15 15\n16 0 400\n"), std::string::npos) << r.out;
}

// A demo song's trace across its loop wrap (to step 32, after the intro), kept as diffable text.
TEST_F(ZqkTest, TraceOfADemoSongMatchesItsGoldenTrace) {
    const fs::path source = ZQK_SOURCE_DIR;
    RunResult r = Run({"trace", (source / "examples/night-drive.zqk").string(), "136"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream golden(source / "tools/zqk/testdata/night-drive-136.trace");
    std::istringstream actual(r.out);
    std::string want, have;
    int line = 0;
    while (std::getline(golden, want)) {
        ++line;
        ASSERT_TRUE(std::getline(actual, have)) << "trace ends before line " << line;
        EXPECT_EQ(have, want) << "line " << line;
    }
    EXPECT_EQ(line, 136);
    EXPECT_FALSE(std::getline(actual, have)) << "extra line: " << have;
}

}  // namespace
