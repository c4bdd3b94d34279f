/*
 * Turns presses on the lower panel into editor state. ButtonAtCursor maps the cursor to a button,
 * and both HandleButtonPanel and HandleTransportKeys go through PressPanelButton, so a click and a
 * key act alike. Play and stop share playCursor.position and firstStepPending, which lets stop
 * take back play's step back. SelectTrackTab and ToggleOptions test their own hit boxes.
 */
#include "editor/interaction/button_panel.h"

#include "editor/interaction/screen_hits.h"

int ButtonAtCursor(std::int32_t cursorX, std::int32_t cursorY) {
    int hit = -1;
    for (int i = 0; i < kButtonCount; ++i) {
        // The last face hit is kept; a point that no face covers leaves -1.
        if (Hits(ButtonHit(i), cursorX, cursorY)) hit = i;
    }
    return hit;
}

int HandleButtonPanel(const InputState& input, EditorState& state, bool editable,
                      const std::function<void()>& closeEditor) {
    if (!LeftPressed(input)) return 1;
    // A miss passes -1, which falls to the default case and returns 1.
    return PressPanelButton(ButtonAtCursor(input.cursorX, input.cursorY), state, editable,
                            closeEditor);
}

void HandleTransportKeys(const InputState& input, EditorState& state, bool editable) {
    for (std::size_t i = 0; i < input.commands.count; ++i) {
        switch (input.commands.list[i]) {
            case KeyCommand::PlayStop:
                // Stopped picks Play and playing picks Stop; no key reaches SAVE/END, so
                // closeEditor may be empty.
                PressPanelButton(state.playing == 0 ? kButtonPlay : kButtonStop, state, editable,
                                 {});
                break;
            case KeyCommand::Rewind:
                PressPanelButton(kButtonRewind, state, editable, {});
                break;
            default:
                break;
        }
    }
}

int PressPanelButton(int button, EditorState& state, bool editable,
                     const std::function<void()>& closeEditor) {
    switch (button) {
        case kButtonRewind:
            state.playing = 0;
            state.playCursor.position = 0;
            state.scroll = 0;
            break;
        case kButtonPlay:
            if (state.playing == 0) {
                state.playing = 1;
                // Wrapping, as a position taken from a file may be the lowest value.
                state.playCursor.position = static_cast<std::int32_t>(
                    static_cast<std::uint32_t>(state.playCursor.position) - 1u);
                // Stop reads this flag. Example: position 40 becomes 39.
                state.firstStepPending = true;
            }
            break;
        case kButtonStop:
            // Stopped before its first step, the cursor stays on the step it stood on;
            // otherwise play, stop, play would creep back one step each time.
            if (state.playing != 0 && state.firstStepPending) {
                // Takes back play's step back, so 39 returns to 40. Once stopped, playing is 0, so
                // a second stop skips this.
                state.playCursor.position = static_cast<std::int32_t>(
                    static_cast<std::uint32_t>(state.playCursor.position) + 1u);
            }
            state.firstStepPending = false;
            state.playing = 0;
            break;
        case kButtonEditMode:
            state.blockMode = kBlockSelect;
            break;
        case kButtonPasteMode:
            state.blockMode = kBlockPaste;
            break;
        case kButtonClear:
            state.blockMode = kBlockClear;
            break;
        case kButtonSettings:
            if (state.playing == 0 && editable) state.screenMode = kSettingsScreen;
            break;
        case kButtonUnused:  // the "?" button
            state.helpShown = true;
            break;
        case kButtonSaveEnd:
            // Returns 0 whatever the state, even with no closeEditor to call.
            if (closeEditor) closeEditor();
            return 0;
        default:
            break;
    }
    return 1;
}

void SelectTrackTab(const InputState& input, std::int32_t& track, Clipboard& clipboard) {
    if (!LeftPressed(input)) return;
    const std::int32_t before = track;
    // A press outside the tab row leaves track as it was.
    if (CursorIn(input, kTrackTabsHit)) track = (input.cursorX - kTrackTabsHit.left) / kTabWidth;
    // Only a change of track clears the range; the clipboard's data stays.
    if (track != before) {
        clipboard.start = 0;
        clipboard.end = 0;
        clipboard.count = 0;
    }
}

void ToggleOptions(const InputState& input, std::uint8_t& options) {
    if (!LeftPressed(input)) return;
    // Each box flips its own bit with XOR, so a second press takes the first back.
    if (CursorIn(input, kLoopBoxHit)) options ^= kLoopOption;
    if (CursorIn(input, kLowSpecBoxHit)) options ^= kLowSpecOption;
}
