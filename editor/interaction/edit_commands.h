// Undo, redo and save from the keyboard (Ctrl+Z, Ctrl+Y or Ctrl+Shift+Z, Ctrl+S), each
// confirmed by the sign. A locked song has no history and is not saved.
#pragma once

#include "editor/history/undo_recorder.h"
#include "editor/interaction/editor_context.h"
#include "editor/state/editor_state.h"

// Runs this frame's undo, redo and save chords, in the order they were pressed.
void RunEditCommands(EditorContext& context, EditorState& state);

// After an undo or redo: the arrays follow musicSize on the piano roll, changed sounds
// are rendered again there, and a stopped roll shows the changed steps.
void FollowUndoneChange(EditorContext& context, EditorState& state, const UndoRecorder::Result& result);
