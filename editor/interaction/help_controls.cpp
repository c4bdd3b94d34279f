/*
 * Decides each frame whether the help page takes the input and which panel tip, if any, shows.
 * Both keep their state in EditorState from one frame to the next.
 */
#include "editor/interaction/help_controls.h"

#include <algorithm>

#include "editor/display/help_page.h"

bool RunHelpPage(InputState& input, EditorState& state) {
    const KeyCommand* first = input.commands.list.data();
    const bool f1 = std::find(first, first + input.commands.count, KeyCommand::Help) !=
                    first + input.commands.count;
    bool shown = state.helpShown;
    if (shown) {
        // The press that opened it (F1, or the "?" button a frame before) is no longer new.
        if (input.keyNew || input.mouseNew != 0) state.helpShown = false;
    } else if (f1) {
        state.helpShown = true;
        shown = true;
    }
    input.overlayShown = state.helpShown;
    return shown;
}

int PanelTipToShow(const InputState& input, EditorState& state, std::uint32_t nowMs) {
    const int tip = state.screenMode == kRollScreen ? PanelTipAt(input.cursorX, input.cursorY) : -1;
    // Moving onto another item, or any new click, restarts the wait from nowMs.
    if (tip != state.hover.tip || input.mouseNew != 0) state.hover = PanelHover{tip, nowMs};
    if (tip < 0 || input.mouseHeld != 0) return -1;
    // With sinceMs 1000 and kTipDelayMs 800, the tip shows from 1800 on.
    return nowMs - state.hover.sinceMs >= kTipDelayMs ? tip : -1;
}
