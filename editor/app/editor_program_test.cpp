// The editor program's course on scripted stages and platform stand-ins.
#include "editor/app/editor_program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/recording_display.h"
#include "tests/support/recording_messages.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/scripted_events.h"
#include "song/song_file.h"
#include "sound/sound_slot_bank.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest()
        : display(&screen, messages, {}),
          shell(events, dialogs, messages, song, sound, display, input) {
        dir = fs::temp_directory_path() / ("editor_program_test_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ProgramTest() override { fs::remove_all(dir); }

    // A saved new song with a recognisable step time and one note.
    fs::path MakeSong(const std::string& name, std::uint8_t flags = 0x80) {
        Song s;
        InitNewSong(s);
        s.header.musicWait = 321;
        s.header.flags = flags;
        s.tracks[1][5] = 0x00000010;
        const fs::path p = dir / name;
        EXPECT_EQ(SaveSong(s, p.string()), 1);
        return p;
    }

    ScriptedEvents events;
    ScriptedDialogs dialogs;
    RecordingMessages messages;
    RecordingDisplay screen;
    Song song;
    SoundSlotBank sound;
    SurfaceBank display;
    InputState input;
    EditorShell shell;
    fs::path dir;
};

// ---- The program's course

class ScriptedStages : public EditorStages {
public:
    bool OpenWindow() override {
        log += "window ";
        return windowOk;
    }
    void DestroyWindow() override { log += "destroy "; }
    void InitSound() override { log += "sound "; }
    void RunEditor() override { log += "run "; }
    bool windowOk = true;
    std::string log;
};

TEST_F(ProgramTest, ProgramEndsWithZeroWhenTheDialogIsCancelled) {
    ScriptedStages stages;
    EXPECT_EQ(RunEditorProgram(shell, display, "", stages), 0);
    EXPECT_EQ(stages.log, "");
}

TEST_F(ProgramTest, ProgramEndsWithZeroForANonSong) {
    const fs::path p = dir / "x.bin";
    WriteFile(p, {1, 2, 3, 4});
    ScriptedStages stages;
    EXPECT_EQ(RunEditorProgram(shell, display, p.string(), stages), 0);
    EXPECT_EQ(stages.log, "");
}

TEST_F(ProgramTest, ProgramRunsWindowDisplaySoundAndEditorInOrder) {
    const fs::path p = MakeSong("tune.zqk");
    ScriptedStages stages;
    EXPECT_EQ(RunEditorProgram(shell, display, p.string(), stages), 1);
    EXPECT_EQ(stages.log, "window sound run ");
    EXPECT_NE(display.BackPage(), nullptr);
}

TEST_F(ProgramTest, DisplayThatCannotStartShowsTheMessageAndEndsWithOne) {
    const fs::path p = MakeSong("tune.zqk");
    ScriptedStages stages;
    stages.windowOk = false;
    EXPECT_EQ(RunEditorProgram(shell, display, p.string(), stages), 1);
    EXPECT_EQ(stages.log, "window destroy ");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "DirectDrawCreate Error");
    EXPECT_EQ(messages.shown[0].caption, "Message");
}

}  // namespace
