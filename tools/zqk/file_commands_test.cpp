// zqk new, info and copy: their files, their exact output and their errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "song/song_file.h"
#include "tests/support/unprivileged_child.h"
#include "tests/support/zqk/zqk_fixture.h"

namespace fs = std::filesystem;

namespace {

using namespace zqk_tool_test;

// ---- new ----

TEST_F(ZqkTest, NewWritesTheDefaultSong) {
    // Runs the command in-process through the fixture; success means status 0 and nothing on
    // standard output.
    RunResult r = Run({"new", PathOf("fresh.zqk")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    Song expected;
    InitNewSong(expected);
    // The expected file is built through the library's own InitNewSong and SaveSong, so the
    // command must match them byte for byte rather than a fixed list of bytes.
    ASSERT_EQ(SaveSong(expected, PathOf("expected.zqk")), 1);
    Bytes b = ReadFile(PathOf("fresh.zqk"));
    // 5144 is the 1048-byte header plus 16 bytes per step for the default 256 steps (1048 + 16 *
    // 256), the same sizes that CopyResizesAndLocks checks with 300 steps.
    EXPECT_EQ(b.size(), 5144u);
    EXPECT_EQ(b, ReadFile(PathOf("expected.zqk")));
}

TEST_F(ZqkTest, NewKeepsAnExistingFile) {
    // Three bytes that are not a song at all: the command must refuse by name alone, without
    // reading the file, and leave its contents alone.
    WriteFile(PathOf("mine.zqk"), Bytes{1, 2, 3});
    RunResult r = Run({"new", PathOf("mine.zqk")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(PathOf("mine.zqk") + ": already exists"), std::string::npos);
    EXPECT_EQ(ReadFile(PathOf("mine.zqk")), (Bytes{1, 2, 3}));
}

TEST_F(ZqkTest, NewIntoAMissingFolderFails) {
    // The parent folder does not exist, so the write fails; the error names the full path and the
    // status is 1.
    RunResult r = Run({"new", PathOf("no/such.zqk")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(PathOf("no/such.zqk") + ": cannot be written"), std::string::npos);
}

// ---- info ----

TEST_F(ZqkTest, InfoOfANewSong) {
    // The expected text lists each header field in file order, with flags in hex and "editable"
    // derived from the flags; 0x80 reads as editable here and 0x05 reads as not editable in the
    // next test.
    RunResult r = Run({"info", NewSong()});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.empty());
    EXPECT_EQ(r.out,
              "magic: ZQK\n"
              "flags: 0x80\n"
              "editable: yes\n"
              "headerSize: 1048\n"
              "musicWait: 150\n"
              "loopStart: 0\n"
              "loopEnd: 256\n"
              "musicSize: 256\n"
              "drumVolume: 250\n"
              "track0.octave: 3\n"
              "track0.icon: 0\n"
              "track0.length: 11000\n"
              "track0.volume: 250\n"
              "track1.octave: 2\n"
              "track1.icon: 1\n"
              "track1.length: 11000\n"
              "track1.volume: 250\n"
              "track2.octave: 1\n"
              "track2.icon: 2\n"
              "track2.length: 11000\n"
              "track2.volume: 250\n"
              "fileSize: 5144 of 5144\n");
}

TEST_F(ZqkTest, InfoShowsEveryChangedFieldAndAShortFile) {
    // Each field is set to a value a normal song would not hold (signed negatives, octave 200,
    // volume 301), which shows that info prints the stored values unchecked.
    SongBuilder b;
    b.Size(16).Loop(3, 40).Wait(77);
    SongHeader& h = b.song.header;
    h.flags = 0x05;
    h.headerSize = 7;
    h.drumVolume = -3;
    h.instruments[1].octave = 200;
    h.instruments[1].icon = 99;
    h.instruments[1].length = -20;
    h.instruments[2].volume = 301;
    ASSERT_TRUE(b.Save(PathOf("odd.zqk")));
    Bytes bytes = ReadFile(PathOf("odd.zqk"));
    // A 16-step song promises 1048 + 16 * 16 = 1304 bytes; cutting it to 1100 shows that info
    // still reads the header and reports the shortfall instead of failing.
    bytes.resize(1100);
    WriteFile(PathOf("odd.zqk"), bytes);

    RunResult r = Run({"info", PathOf("odd.zqk")});
    EXPECT_EQ(r.status, 0);
    // Each line is searched for separately, so fields left at their defaults and their order do
    // not matter here.
    for (const char* line :
         {"flags: 0x05\n", "editable: no\n", "headerSize: 7\n", "musicWait: 77\n", "loopStart: 3\n",
          "loopEnd: 40\n", "musicSize: 16\n", "drumVolume: -3\n", "track1.octave: 200\n",
          "track1.icon: 99\n", "track1.length: -20\n", "track2.volume: 301\n"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    }
    EXPECT_NE(r.out.find("\nfileSize: 1100 of 1304\n"), std::string::npos) << r.out;
}

// ---- copy ----

TEST_F(ZqkTest, CopyWithoutOptionsIsByteForByte) {
    SongBuilder b;
    b.Size(40).Step(0, 3, 0x00800001, 7).Step(3, 39, 0x3);
    // All flag bits and a few reserved fields are set, so a copy without options must carry even
    // bytes the tool never interprets.
    b.song.header.flags = 0xFF;
    b.song.header.instruments[0].reservedWord2 = 0x12345678;
    b.song.header.instruments[2].reservedByte1 = 9;
    ASSERT_TRUE(b.Save(PathOf("in.zqk")));
    RunResult r = Run({"copy", PathOf("in.zqk"), PathOf("out.zqk")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(ReadFile(PathOf("out.zqk")), ReadFile(PathOf("in.zqk")));
}

TEST_F(ZqkTest, CopyResizesAndLocks) {
    SongBuilder b;
    b.Step(0, 0, 1).Step(1, 255, 0x2, 5).Step(3, 100, 0x10);
    ASSERT_TRUE(b.Save(PathOf("in.zqk")));

    // Growing 256 steps to 300 must keep the existing steps and pad the new ones with zeros.
    ASSERT_EQ(Run({"copy", PathOf("in.zqk"), PathOf("grown.zqk"), "--size", "300"}).status, 0);
    Song grown;
    ASSERT_EQ(LoadSong(grown, PathOf("grown.zqk")), 1);
    // 16 bytes per step across the tracks: 1048 + 16 * 300 = 5848.
    EXPECT_EQ(fs::file_size(PathOf("grown.zqk")), 1048u + 16 * 300);
    EXPECT_EQ(grown.header.musicSize, 300u);
    EXPECT_EQ(grown.header.loopEnd, 256u);  // loop markers stay where they were
    // The step written at track 1, step 255 survives the resize unchanged, and step 299, past the
    // old end, reads as zero.
    EXPECT_EQ(grown.tracks[1][255], 0x05000002u);
    EXPECT_EQ(grown.tracks[1][299], 0u);
    EXPECT_TRUE(grown.Editable());

    // Options may come before or after the words, and "--size=16" is accepted as well as "--size
    // 16".
    ASSERT_EQ(Run({"copy", "--lock", PathOf("in.zqk"), PathOf("small.zqk"), "--size=16"}).status,
              0);
    Bytes small = ReadFile(PathOf("small.zqk"));
    Bytes in = ReadFile(PathOf("in.zqk"));
    // Shrinking to 16 steps gives 1048 + 16 * 16 = 1304 bytes, with each track stored as 16
    // four-byte steps, so track 1 starts 64 bytes after track 0.
    ASSERT_EQ(small.size(), 1304u);
    // Byte 3 holds the flags; locking a new song's 0x80 leaves 0x00, and byte 20 holds musicSize.
    EXPECT_EQ(small[3], 0x00);
    EXPECT_EQ(U32At(small, 20), 16u);
    EXPECT_EQ(U32At(small, 1048), 1u);       // track 0 step 0
    EXPECT_EQ(U32At(small, 1048 + 64), 0u);  // track 1 step 0
    // Everything else of the header is unchanged.
    for (std::size_t i = 24; i < 1048; ++i) ASSERT_EQ(small[i], in[i]) << i;
}

TEST_F(ZqkTest, CopyLockKeepsTheReservedFlagBits) {
    SongBuilder b;
    // With 0xC3 set, locking must clear only the 0x80 bit and give 0x43, leaving the other bits as
    // they were.
    b.song.header.flags = 0xC3;
    ASSERT_TRUE(b.Save(PathOf("in.zqk")));
    ASSERT_EQ(Run({"copy", PathOf("in.zqk"), PathOf("out.zqk"), "--lock"}).status, 0);
    EXPECT_EQ(ReadFile(PathOf("out.zqk"))[3], 0x43);
}

TEST_F(ZqkTest, CopyOntoItselfAndIntoAMissingFolder) {
    const std::string song = NewSong();
    // Input and output are the same path: the song is loaded in full before it is saved, so
    // locking it in place works.
    EXPECT_EQ(Run({"copy", song, song, "--lock"}).status, 0);
    EXPECT_EQ(ReadFile(song)[3], 0x00);
    RunResult r = Run({"copy", song, PathOf("gone/out.zqk")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(PathOf("gone/out.zqk") + ": cannot be written"), std::string::npos);
}

// An ordinary user's read-only song is not replaced, by copy or by render.
TEST_F(ZqkTest, OutputsTheUserMayNotWriteAreRefusedByName) {
    fs::path folder = folder_ / "mine";
    fs::create_directory(folder);
    const std::string song = NewSong();
    // The source song is made read-only for everyone; copy and render only need to read it.
    fs::permissions(song, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    for (const char* name : {"kept.zqk", "kept.wav"}) {
        WriteFile(folder / name, Bytes(100, 0x5A));
        fs::permissions(folder / name, fs::perms::owner_read);
        // When the test runs as root, the kept files are handed to the unprivileged user, so their
        // owner-read-only mode is what refuses the write.
        if (geteuid() == 0) {
            ASSERT_EQ(chown((folder / name).c_str(), unprivileged_child::kUser,
                            unprivileged_child::kGroup),
                      0);
        }
    }
    // The folder is handed to the ordinary user, so only the files' own permissions, not the
    // folder's, can stop a replacement.
    unprivileged_child::GiveFolder(folder);
    const std::string zqk = (folder / "kept.zqk").string();
    const std::string wav = (folder / "kept.wav").string();
    // The lambda runs in a child as the ordinary user; each failed check returns its own number (1
    // to 4), which comes back as failedCheck.
    auto outcome = unprivileged_child::RunAsOrdinaryUser([&] {
        RunResult copy = Run({"copy", song, zqk});
        if (copy.status != 1) return 1;
        if (copy.err.find(zqk + ": cannot be written: permission denied") == std::string::npos)
            return 2;
        RunResult render = Run({"render", song, wav, "--ticks", "2"});
        if (render.status != 1) return 3;
        if (render.err.find(wav + ": cannot be written: permission denied") == std::string::npos)
            return 4;
        return 0;
    });
    // Where no ordinary user can be switched to, the test is skipped instead of passing vacuously.
    if (!outcome.ran) GTEST_SKIP() << "cannot run as an ordinary user: " << outcome.whyNot;
    EXPECT_EQ(outcome.failedCheck, 0) << "check " << outcome.failedCheck << " failed";
    EXPECT_EQ(ReadFile(folder / "kept.zqk"), Bytes(100, 0x5A));
    EXPECT_EQ(ReadFile(folder / "kept.wav"), Bytes(100, 0x5A));
    // The folder must hold only the two kept files, so a refused write left no new file behind.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"kept.wav", "kept.zqk"}));
}

}  // namespace
