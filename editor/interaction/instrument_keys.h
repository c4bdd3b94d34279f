// The settings screen's instrument keys: 1..9 a preset waveform, Shift+1..9 a preset
// envelope, Ctrl+Shift+C and Ctrl+Shift+V the track's instrument to and from the
// desktop clipboard as one line of text. Each change is one undo step and is heard at once.
#pragma once

#include "editor/interaction/editor_context.h"
#include "editor/state/editor_state.h"

// The key of the current track sounded after a change while the song is stopped.
constexpr int kPresetPreviewKey = 12;

// Runs this frame's instrument key commands; nothing off the settings screen, on Track P
// or (but for copying) on a locked song.
void RunInstrumentKeys(EditorContext& context, EditorState& state);
