#include "editor/interaction/edit_commands.h"

#include <algorithm>
#include <string>

#include "editor/display/sheet_cells.h"
#include "editor/display/sign.h"
#include "editor/interaction/editor_voices.h"
#include "editor/interaction/piano_roll_editing.h"
#include "editor/shell/editor_shell.h"
#include "editor/state/input_state.h"
#include "editor/state/loop_export_port.h"
#include "platform/clock.h"
#include "song/song_file.h"
#include "sound/sound_slot_bank.h"

namespace {

void UndoOrRedo(EditorContext& context, EditorState& state, bool redo) {
    if (context.undo == nullptr) return;
    UndoRecorder::Result result;
    bool done = false;
    {
        // While playing, the audio thread steps through the same tracks and header.
        SoundSlotBank::Locked slots(context.sound);
        done = redo ? context.undo->Redo(context.song, result)
                    : context.undo->Undo(context.song, result);
        if (done && state.screenMode == kRollScreen) ResizeTracks(context.song);
    }
    if (!done) return;
    FollowUndoneChange(context, state, result);
    ShowSign(state.sign, std::string(redo ? "REDO " : "UNDO ") + UndoKindWord(result.kind),
             context.clock.NowMs());
}

// Hands a copy of the song as it is now to the exporter's thread.
void StartLoopExport(EditorContext& context) {
    if (context.exporter == nullptr) return;
    const std::string& songPath = context.shell.SongPath();
    if (songPath.empty()) {
        context.shell.ShowMessage(context.shell.Translated(kExportNoFileText),
                                  context.shell.Translated(kExportSongCaption));
        return;
    }
    context.exporter->ExportBeside(context.song, songPath);
}

// The sign for each export done since the last frame, or the message for one that failed.
void ReportLoopExports(EditorContext& context, EditorState& state) {
    if (context.exporter == nullptr) return;
    while (std::optional<LoopExportOutcome> result = context.exporter->TakeOutcome()) {
        switch (result->end) {
            case LoopExportEnd::Done:
                ShowSign(state.sign, "EXPORTED", context.clock.NowMs());
                break;
            case LoopExportEnd::SongRefused:
                context.shell.ShowMessage(
                    FillIn(context.shell.Translated(kExportSongFailedText), {result->problem}),
                    context.shell.Translated(kExportSongCaption));
                break;
            case LoopExportEnd::WriteFailed:
                context.shell.ShowMessage(FillIn(context.shell.Translated(kExportWriteFailedText),
                                                 {result->path, result->problem}),
                                          context.shell.Translated(kSaveFailedCaption));
                break;
            case LoopExportEnd::Cancelled:  // only when the editor closes
                break;
        }
    }
}

}  // namespace

void FollowUndoneChange(EditorContext& context, EditorState& state,
                        const UndoRecorder::Result& result) {
    if (state.screenMode != 0) return;  // the settings screen's OK does both when it is left
    if (result.summary.soundChanged) {
        RebuildEditorVoices(context);  // resizes the tracks as well
    } else {
        ResizeTracks(context.song);
    }
    const std::uint32_t mask = result.summary.trackMask;
    if (state.playing != 0 || mask == 0) return;
    // The current track if it changed, else the lowest one that did.
    int track = state.track;
    if (track < 0 || track >= kTrackCount || (mask & (1u << track)) == 0) {
        track = 0;
        while ((mask & (1u << track)) == 0) ++track;
    }
    const std::uint32_t step = result.summary.firstStep[static_cast<std::size_t>(track)];
    if (track != state.track) {
        state.track = track;
        state.clipboard.start = state.clipboard.end = state.clipboard.count =
            0;  // as a track tab does
    }
    if (step < state.scroll || step - state.scroll >= static_cast<std::uint32_t>(kVisibleColumns)) {
        state.scroll = std::min(step / kScrollStep * kScrollStep, kScrollLimit);
    }
}

void RunEditCommands(EditorContext& context, EditorState& state) {
    ReportLoopExports(context, state);
    const KeyCommands& commands = context.input.commands;
    for (std::size_t i = 0; i < commands.count; ++i) {
        // Exporting changes nothing, so a locked song may be exported too.
        if (commands.list[i] == KeyCommand::ExportLoop) {
            StartLoopExport(context);
            continue;
        }
        if (!context.song.Editable()) continue;
        switch (commands.list[i]) {
            case KeyCommand::Undo:
                UndoOrRedo(context, state, false);
                break;
            case KeyCommand::Redo:
                UndoOrRedo(context, state, true);
                break;
            case KeyCommand::Save:
                if (context.shell.SaveNow()) ShowSign(state.sign, "SAVED", context.clock.NowMs());
                break;
            default:
                break;
        }
    }
}
