// The lower panel of the piano roll: nine buttons, four track tabs, two check boxes.
#pragma once

#include <cstdint>
#include <functional>

#include "editor/state/editor_state.h"
#include "editor/state/input_state.h"

enum PanelButton : int {
    kButtonRewind = 0,
    kButtonPlay = 1,
    kButtonStop = 2,
    kButtonEditMode = 3,
    kButtonPasteMode = 4,
    kButtonClear = 5,
    kButtonSettings = 6,
    kButtonUnused = 7,  // "?": opens the help page
    kButtonSaveEnd = 8,
};

// The button under the cursor (0..8), or -1; each face answers without its left
// column and top row.
int ButtonAtCursor(std::int32_t cursorX, std::int32_t cursorY);

// Acts on the button under the cursor. Returns 0 after SAVE/END has run `closeEditor`
// (the editor is to end), else 1. The caller runs it only on a left press with the
// right button up.
int HandleButtonPanel(const InputState& input, EditorState& state, bool editable,
                      const std::function<void()>& closeEditor);

// What a press on button 0..8 does (any other number does nothing); the buttons and the
// transport keys share it. Returns 0 after SAVE/END, else 1.
int PressPanelButton(int button, EditorState& state, bool editable,
                     const std::function<void()>& closeEditor);

// Space (play or stop) and Home (rewind) of this frame act as the buttons would. The
// caller runs it where the buttons run: on the piano roll, with the right button up.
void HandleTransportKeys(const InputState& input, EditorState& state, bool editable);

// A press on a track tab selects the track; a change forgets the clipboard's range.
void SelectTrackTab(const InputState& input, std::int32_t& track, Clipboard& clipboard);

// A press on a check box flips its option bit (loop, low spec).
void ToggleOptions(const InputState& input, std::uint8_t& options);
