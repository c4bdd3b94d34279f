/*
 * Tests three base helpers: OpensForReading accepts only an existing file and not a folder, a
 * missing name or an empty path; JoinCommandLine joins the arguments after the program name with
 * single spaces; the little-endian helpers write and read bytes lowest first. The ReadableFile
 * test writes a real file into a TempFolder, and the other tests build their inputs in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "base/command_line.h"
#include "base/little_endian.h"
#include "base/readable_file.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(ReadableFile, OnlyFilesThatOpenCount) {
    const TempFolder folder("readable_file_test");
    const std::filesystem::path& dir = folder.Dir();
    const std::string file = folder.Path("song.zqk");
    std::ofstream(file) << "ZQK";
    EXPECT_TRUE(OpensForReading(file));
    EXPECT_FALSE(OpensForReading(dir.string()));  // a folder opens on Linux but is no file
    EXPECT_FALSE(OpensForReading((dir / "absent.zqk").string()));
    EXPECT_FALSE(OpensForReading(""));
}

TEST(CommandLine, ArgumentsJoinWithSingleSpaces) {
    const char* none[] = {"editor"};
    // With only the program name there is nothing to join, so the result is empty.
    EXPECT_EQ(JoinCommandLine(1, none), "");
    const char* one[] = {"editor", "/tmp/a b.zqk"};
    EXPECT_EQ(JoinCommandLine(2, one), "/tmp/a b.zqk");
    const char* split[] = {"editor", "/tmp/a", "b.zqk"};
    // A path split at its blank gives the same text as the unsplit argument.
    EXPECT_EQ(JoinCommandLine(3, split), "/tmp/a b.zqk");
    const char* quoted[] = {"editor", "\"x.zqk\""};
    // Quotes are kept as they are.
    EXPECT_EQ(JoinCommandLine(2, quoted), "\"x.zqk\"");
    const std::string longArg(400, 'q');
    const char* longLine[] = {"editor", longArg.c_str()};
    // A 400-character argument comes back whole.
    EXPECT_EQ(JoinCommandLine(2, longLine).size(), 400u);
}

TEST(LittleEndian, LowestByteFirstAndBack) {
    std::vector<std::uint8_t> out;
    AppendLe32(out, 0x12345678u);
    AppendLe16(out, 0xABCDu);
    // 0x12345678 becomes 78 56 34 12, and 0xABCD then adds CD AB.
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x78, 0x56, 0x34, 0x12, 0xCD, 0xAB}));
    EXPECT_EQ(LoadLe32(&out[0]), 0x12345678u);
    EXPECT_EQ(LoadLe16(&out[4]), 0xABCDu);

    // A store touches exactly its bytes; the top bit survives the round trip.
    std::vector<std::uint8_t> bytes(8, 0xEE);
    StoreLe32(&bytes[2], 0x80000001u);
    StoreLe16(&bytes[6], 0x8001u);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xEE, 0xEE, 0x01, 0x00, 0x00, 0x80, 0x01, 0x80}));
    EXPECT_EQ(LoadLe32(&bytes[2]), 0x80000001u);
    // The three bytes from index 5 are 0x80, 0x01 and 0x80, so lowest first they read as 0x800180.
    EXPECT_EQ(LoadLittleEndian(&bytes[5], 3), 0x800180u);
}

}  // namespace
