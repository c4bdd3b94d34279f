// zqk instrument export and import: a sound moved from one song to another.
#include <gtest/gtest.h>

#include <filesystem>

#include "song/instrument_file.h"
#include "song/instrument_presets.h"
#include "song/song_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_bytes.h"
#include "tests/support/zqk/zqk_test_run.h"

namespace {

namespace fs = std::filesystem;

class InstrumentCommand : public TempFolderTest {
  protected:
    InstrumentCommand() : TempFolderTest("instrument_command") {}
    // from.zqk gets a changed Track II (preset wave and envelope, octave 4, icon 55, length 3000,
    // volume 180), and to.zqk gets a marker in Track III's reserved word, so the import can be
    // shown to keep the song's own bytes.
    void SetUp() override {
        TempFolderTest::SetUp();
        Song from;
        InitNewSong(from);
        TrackInstrument& lead = from.header.instruments[1];
        FillWavePreset(1, lead.waveform);
        FillEnvelopePreset(2, lead.envelope);
        lead.octave = 4;
        lead.icon = 55;
        lead.length = 3000;
        lead.volume = 180;
        ASSERT_EQ(SaveSong(from, Path("from.zqk")), 1);
        Song to;
        InitNewSong(to);
        to.header.instruments[2].reservedWord2 = 99;
        ASSERT_EQ(SaveSong(to, Path("to.zqk")), 1);
    }
};

TEST_F(InstrumentCommand, MovesASoundBetweenSongs) {
    // "2" names instruments[1] on export, and "III" names instruments[2] on import, so both track
    // spellings are covered.
    ToolRun r = Zqk({"instrument", "export", Path("from.zqk"), "2", Path("lead.zqki")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The instrument file has a fixed length, kInstrumentFileBytes.
    EXPECT_EQ(fs::file_size(Path("lead.zqki")), kInstrumentFileBytes);
    r = Zqk({"instrument", "import", Path("to.zqk"), "III", Path("lead.zqki")});
    ASSERT_EQ(r.status, 0) << r.err;
    Song from, to;
    ASSERT_EQ(LoadSong(from, Path("from.zqk")), 1);
    ASSERT_EQ(LoadSong(to, Path("to.zqk")), 1);
    const TrackInstrument& a = from.header.instruments[1];
    const TrackInstrument& b = to.header.instruments[2];
    EXPECT_EQ(b.octave, 4);
    EXPECT_EQ(b.icon, 55);
    EXPECT_EQ(b.length, 3000);
    EXPECT_EQ(b.volume, 180);
    // All 256 waveform entries and all 64 envelope entries must arrive unchanged.
    EXPECT_TRUE(std::equal(a.waveform, a.waveform + 256, b.waveform));
    EXPECT_TRUE(std::equal(a.envelope, a.envelope + 64, b.envelope));
    EXPECT_EQ(b.reservedWord2, 99);                 // the song's own bytes stay
    EXPECT_EQ(to.header.instruments[0].octave, 3);  // other tracks untouched
}

TEST_F(InstrumentCommand, RefusalsSayWhyAndChangeNothing) {
    ASSERT_EQ(Zqk({"instrument", "export", Path("from.zqk"), "1", Path("ok.zqki")}).status, 0);
    Song locked;
    ASSERT_EQ(LoadSong(locked, Path("to.zqk")), 1);
    // Clearing every flag bit makes the song locked, as Editable() reads it.
    locked.header.flags = 0;
    ASSERT_EQ(SaveSong(locked, Path("locked.zqk")), 1);
    test_bytes::WriteFile(Path("bad.zqki"), {'Z', 'Q', 'K', 'X'});
    test_bytes::Bytes v2 = test_bytes::ReadFile(Path("ok.zqki"));
    // Byte 4 of an instrument file holds its version; setting it to 2 must be refused with a
    // message naming that version.
    v2[4] = 2;
    test_bytes::WriteFile(Path("v2.zqki"), v2);
    struct Row {
        std::vector<std::string> args;
        int status;
        const char* says;
        std::string unchanged;
    } rows[] = {
        {{"instrument", "import", Path("locked.zqk"), "1", Path("ok.zqki")},
         1,
         "is locked",
         Path("locked.zqk")},
        {{"instrument", "import", Path("to.zqk"), "1", Path("bad.zqki")},
         1,
         "not a zqk instrument file",
         Path("to.zqk")},
        {{"instrument", "import", Path("to.zqk"), "1", Path("v2.zqki")},
         1,
         "version 2",
         Path("to.zqk")},
        {{"instrument", "import", Path("to.zqk"), "1", Path("none.zqki")},
         1,
         "cannot be read",
         Path("to.zqk")},
        {{"instrument", "import", Path("to.zqk"), "P", Path("ok.zqki")},
         2,
         "Track P has no instrument",
         Path("to.zqk")},
        {{"instrument", "import", Path("to.zqk"), "4", Path("ok.zqki")},
         2,
         "TRACK is 1, 2 or 3",
         Path("to.zqk")},
        {{"instrument", "swap", Path("to.zqk"), "1", Path("ok.zqki")},
         2,
         "export or import",
         Path("to.zqk")},
        {{"instrument", "export", Path("to.zqk")}, 2, "missing arguments", Path("to.zqk")},
        {{"instrument", "export", Path("none.zqk"), "1", Path("x.zqki")},
         1,
         "none.zqk",
         Path("to.zqk")},
    };
    // Each row records the target's bytes before the run and compares them after, so a refused
    // command must not touch the song.
    for (const Row& row : rows) {
        const auto before = test_bytes::ReadFile(row.unchanged);
        const ToolRun r = Zqk(row.args);
        EXPECT_EQ(r.status, row.status) << row.says;
        EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
        EXPECT_EQ(test_bytes::ReadFile(row.unchanged), before) << row.says;
    }
    // A failed load of none.zqk must not create the export file.
    EXPECT_FALSE(fs::exists(Path("x.zqki")));
}

TEST_F(InstrumentCommand, ExportRefusesValuesTheFileCannotHold) {
    Song odd;
    ASSERT_EQ(LoadSong(odd, Path("to.zqk")), 1);
    // Octave 9 is loaded and saved by the song code but lies outside the 0..5 range the instrument
    // file allows, so export alone refuses it.
    odd.header.instruments[0].octave = 9;
    ASSERT_EQ(SaveSong(odd, Path("odd.zqk")), 1);
    const ToolRun r = Zqk({"instrument", "export", Path("odd.zqk"), "1", Path("odd.zqki")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("octave 9 is outside 0..5"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Path("odd.zqki")));
}

}  // namespace
