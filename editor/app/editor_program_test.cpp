// The editor program's course on scripted stages and platform stand-ins.
#include "editor/app/editor_program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/shell/shell_fixture.h"

namespace fs = std::filesystem;

namespace {

using ProgramTest = ShellFixture;

// ---- The program's course

class ScriptedStages : public EditorStages {
  public:
    // OpenWindow logs "window " and returns windowOk, so a test can make the display's start fail.
    // SongChosen keeps the base class's empty body, so it never appears in the log.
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

// ChooseSong returning 0 ends the course before any stage runs, so the log stays empty and the
// result is 0.
TEST_F(ProgramTest, ProgramEndsWithZeroWhenTheDialogIsCancelled) {
    ScriptedStages stages;
    EXPECT_EQ(RunEditorProgram(shell, display, "", stages), 0);
    EXPECT_EQ(stages.log, "");
}

TEST_F(ProgramTest, ProgramEndsWithZeroForANonSong) {
    const fs::path p = dir / "x.bin";
    WriteFileBytes(p, {1, 2, 3, 4});
    ScriptedStages stages;
    EXPECT_EQ(RunEditorProgram(shell, display, p.string(), stages), 0);
    EXPECT_EQ(stages.log, "");
}

TEST_F(ProgramTest, ProgramRunsWindowDisplaySoundAndEditorInOrder) {
    const fs::path p = MakeSong("tune.zqk");
    ScriptedStages stages;
    EXPECT_EQ(RunEditorProgram(shell, display, p.string(), stages), 1);
    EXPECT_EQ(stages.log, "window sound run ");
    // A back page exists only once InitDisplay has succeeded with the window ready.
    EXPECT_NE(display.BackPage(), nullptr);
}

// windowOk reaches InitDisplay as windowReady. The failed display shows its box, DestroyWindow
// runs, sound and editor are skipped, and the result is still 1.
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
