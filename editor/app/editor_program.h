// The editor program's course once started: song, window, display, sound, editor.
#pragma once

#include <string>

#include "editor/display/surface_bank.h"
#include "editor/shell/editor_shell.h"

// What the program does once the song is chosen, provided by the main file.
class EditorStages {
  public:
    virtual ~EditorStages() = default;
    virtual void SongChosen() {}    // before the window: the recovery copy's offer
    virtual bool OpenWindow() = 0;  // the full-screen window; false when it cannot be made
    virtual void DestroyWindow() = 0;
    virtual void InitSound() = 0;  // a missing device leaves the editor silent
    virtual void RunEditor() = 0;  // returns when the editor quits
};

// The program's course: song, window, display, sound, editor. 0 when it ends before
// the window (not a song, dialog cancelled); 1 otherwise, a failed display included.
int RunEditorProgram(EditorShell& shell, SurfaceBank& display, const std::string& commandLine,
                     EditorStages& stages);
