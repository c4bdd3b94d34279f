// Undo, redo and save from the keyboard (Ctrl+Z, Ctrl+Y or Ctrl+Shift+Z, Ctrl+S), each
// confirmed by the sign. A locked song has no history and is not saved. Ctrl+E exports
// the song as a seamless-loop WAV beside it, locked or not.
#pragma once

#include <string_view>

#include "editor/history/undo_recorder.h"
#include "editor/interaction/editor_context.h"
#include "editor/state/editor_state.h"

// An output that cannot be written shows kSaveFailedCaption, as a failed save does.
inline constexpr std::string_view kExportSongCaption = "Export error!";
inline constexpr std::string_view kExportNoFileText =
    "The song has no file yet, so there is no place to export it.";
// English texts, shown in the user's language: the problem; the file and the problem.
inline constexpr std::string_view kExportSongFailedText =
    "The song cannot be exported as a loop: %s.";
inline constexpr std::string_view kExportWriteFailedText = "%s could not be written: %s.";

// Shows how the exports done since the last frame went, then runs this frame's undo,
// redo, save and export chords, in the order they were pressed.
void RunEditCommands(EditorContext& context, EditorState& state);

// After an undo or redo: the arrays follow musicSize on the piano roll, changed sounds
// are rendered again there, and a stopped roll shows the changed steps.
void FollowUndoneChange(EditorContext& context, EditorState& state,
                        const UndoRecorder::Result& result);
