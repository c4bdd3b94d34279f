// The editor program's course, with the platform's stages supplied by the main file.
#include "editor/app/editor_program.h"

#include "platform/display_out.h"

int RunEditorProgram(EditorShell& shell, SurfaceBank& display, const std::string& commandLine,
                     EditorStages& stages) {
    if (shell.ChooseSong(commandLine) == 0) return 0;
    stages.SongChosen();
    const bool windowReady = stages.OpenWindow();
    if (!display.InitDisplay(kScreenWidth, kScreenHeight, windowReady)) {
        stages.DestroyWindow();
        return 1;
    }
    stages.InitSound();
    stages.RunEditor();
    return 1;
}
