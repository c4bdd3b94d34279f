// zqk import: a MIDI file becomes a song, with a report; broken files exit 2.
#include <gtest/gtest.h>

#include <filesystem>

#include "export/midi_export.h"
#include "song/song_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_bytes.h"
#include "tests/support/zqk/zqk_test_run.h"

namespace {

namespace fs = std::filesystem;

class ImportCommand : public TempFolderTest {
  protected:
    ImportCommand() : TempFolderTest("import_command") {}
};

TEST_F(ImportCommand, MidiOfADemoSongComesBackAsASong) {
    // A demo song is first exported with "midi", so the import is checked against a known
    // original.
    const std::string demo = ZQK_SOURCE_DIR "/examples/chiptune-march.zqk";
    ASSERT_EQ(Zqk({"midi", demo, Path("march.mid")}).status, 0);
    const ToolRun r = Zqk({"import", Path("march.mid"), Path("march.zqk")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("musicWait"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Track I: channel 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Track P: channel 10"), std::string::npos) << r.out;
    Song original, imported;
    ASSERT_EQ(LoadSong(original, demo), 1);
    ASSERT_EQ(LoadSong(imported, Path("march.zqk")), 1);
    // musicWait must survive the round trip, and the imported song must be editable.
    EXPECT_EQ(imported.header.musicWait, original.header.musicWait);
    EXPECT_TRUE(imported.Editable());
    // Drums come back key for key where the kit has one sound per key pair.
    for (std::uint32_t s = 0; s < std::min(original.header.loopEnd, original.header.musicSize); ++s)
        EXPECT_EQ(KeyMask(imported.tracks[3][s]) & 0x3FFF & ~0xC0u,
                  KeyMask(original.tracks[3][s]) & 0x3FFF & ~0xC0u)
            << "step " << s;

    // The output is never overwritten.
    const auto before = test_bytes::ReadFile(Path("march.zqk"));
    // A second import to the same path fails with status 1 and leaves the first output's bytes as
    // they were.
    const ToolRun again = Zqk({"import", Path("march.mid"), Path("march.zqk")});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("already exists"), std::string::npos);
    EXPECT_EQ(test_bytes::ReadFile(Path("march.zqk")), before);

    // "2,1" puts channel 2 on Track I; channel 3, which is not named, is reported as not used.
    const ToolRun named = Zqk({"import", Path("march.mid"), Path("two.zqk"), "--tracks", "2,1"});
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_NE(named.out.find("Track I: channel 2"), std::string::npos) << named.out;
    EXPECT_NE(named.out.find("not used: channel 3"), std::string::npos) << named.out;
}

TEST_F(ImportCommand, BadInputsExitWithAReason) {
    ASSERT_EQ(Zqk({"midi", ZQK_SOURCE_DIR "/examples/sunrise.zqk", Path("good.mid")}).status, 0);
    auto good = test_bytes::ReadFile(Path("good.mid"));
    // Half of a valid file checks truncation; the 'hello' file checks a wrong header.
    test_bytes::WriteFile(Path("cut.mid"),
                          test_bytes::Bytes(good.begin(), good.begin() + good.size() / 2));
    auto huge = good;
    huge[18] = 0x40;  // the first track chunk claims a gigabyte
    test_bytes::WriteFile(Path("huge.mid"), huge);
    test_bytes::WriteFile(Path("text.mid"), {'h', 'e', 'l', 'l', 'o'});
    struct Row {
        std::vector<std::string> args;
        int status;
        const char* says;
    } rows[] = {
        {{"import", Path("cut.mid"), Path("a.zqk")}, 2, "cut.mid: "},
        {{"import", Path("huge.mid"), Path("b.zqk")}, 2, "has a chunk of 10737418"},
        {{"import", Path("text.mid"), Path("c.zqk")}, 2, "not a Standard MIDI File"},
        {{"import", Path("none.mid"), Path("d.zqk")}, 1, "cannot be read"},
        {{"import", Path("good.mid"), Path("e.zqk"), "--tracks", "1,10"},
         2,
         "channel 10 holds the drums"},
        {{"import", Path("good.mid"), Path("e.zqk"), "--tracks", "1,2,3,4"},
         2,
         "one to three channels"},
        {{"import", Path("good.mid"), Path("e.zqk"), "--tracks", "0"}, 2, "channels 1 to 16"},
        {{"import", Path("good.mid"), Path("e.zqk"), "--tracks", "2,2"}, 2, "twice"},
        {{"import", Path("good.mid")}, 2, "missing arguments"},
    };
    // The rows pair each input with its exit status and part of its message; broken MIDI and bad
    // --tracks values exit 2, while a missing input exits 1.
    for (const Row& row : rows) {
        const ToolRun r = Zqk(row.args);
        EXPECT_EQ(r.status, row.status) << row.says << "\n" << r.err;
        EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
    }
    // No row may leave its output file behind, whatever the reason it failed.
    for (const char* name : {"a.zqk", "b.zqk", "c.zqk", "d.zqk", "e.zqk"})
        EXPECT_FALSE(fs::exists(Path(name))) << name;
}

}  // namespace
