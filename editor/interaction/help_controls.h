// The help page and the panel's tips, as the frame loop runs them.
#pragma once

#include <cstdint>

#include "editor/state/editor_state.h"
#include "editor/state/input_state.h"

// How long the cursor rests on a button, tab or box before its tip shows.
constexpr std::uint32_t kTipDelayMs = 800;

// F1 opens the help page (the "?" button does too); while it is shown any key or click
// closes it and does nothing else. True when the page takes this frame.
bool RunHelpPage(InputState& input, EditorState& state);

// The tip (kPanelTips index) to show this frame on the piano roll, or -1: the cursor has
// rested kTipDelayMs on a panel item, with no button held and no click since.
int PanelTipToShow(const InputState& input, EditorState& state, std::uint32_t nowMs);
