#include "editor/interaction/run_editor.h"

#include <algorithm>
#include <memory>
#include <span>

#include "drum_samples.h"
#include "editor/display/cursor_and_meter.h"
#include "editor/display/help_page.h"
#include "editor/display/picture_sheets.h"
#include "editor/display/previews.h"
#include "editor/display/roll_screen.h"
#include "editor/display/settings_screen.h"
#include "editor/display/sign.h"
#include "editor/display/splash.h"
#include "editor/display/surface_bank.h"
#include "editor/interaction/block_operations.h"
#include "editor/interaction/button_panel.h"
#include "editor/interaction/edit_commands.h"
#include "editor/interaction/editor_voices.h"
#include "editor/interaction/help_controls.h"
#include "editor/interaction/instrument_keys.h"
#include "editor/interaction/note_entry.h"
#include "editor/interaction/piano_roll_editing.h"
#include "editor/interaction/playback_sync.h"
#include "editor/interaction/screen_hits.h"
#include "editor/interaction/settings_panel.h"
#include "editor/shell/editor_shell.h"
#include "editor/shell/input_update.h"
#include "editor/state/recovery_schedule.h"
#include "platform/clock.h"
#include "song/song.h"
#include "song/song_file.h"
#include "sound/drum_kit.h"
#include "sound/editor_playback.h"
#include "sound/sequencer.h"
#include "sound/sound_slot_bank.h"
#include "sound/synthesizer.h"

namespace {

std::span<StepWord> CurrentTrack(EditorContext& context, const EditorState& state) {
    const auto t = static_cast<std::size_t>(std::clamp(state.track, 0, kTrackCount - 1));
    return context.song.tracks[t];
}

// Notes, pans, markers and blocks, playing or not. The audio thread steps through the
// same tracks and header, so they change under the bank's lock: an edit is heard from
// the first step the stream reaches after this frame.
void EditSong(EditorContext& context, EditorState& state) {
    const InputState& input = context.input;
    Song& song = context.song;
    SoundSlotBank::Locked slots(context.sound);
    DragLoopMarkers(input, state.markerDrag, state.scroll, song.header);
    const std::span<StepWord> track = CurrentTrack(context, state);
    const std::uint32_t size = song.header.musicSize;
    switch (state.blockMode) {
        case kBlockSelect:
            SelectAndCopy(input, state.selectPhase, state.scroll, state.clipboard, track, size);
            // Still under the bank's lock: the mark and the voice reach the same callback.
            if (ToggleNoteAtCursor(input, track, song.header, state.scroll, state.track, slots))
                context.playback.MarkVoiceStart();
            SetPanAtCursor(input, track, song.header, state.scroll);
            break;
        case kBlockPaste:
            PasteBlock(input, state.clipboard, state.scroll, track, size);
            break;
        case kBlockClear:
            ClearBlock(state.clipboard, track, size);
            state.blockMode = kBlockSelect;
            break;
        default:
            break;
    }
}

// Piano-roll screen; false once SAVE/END has closed the editor.
bool RollFrame(EditorContext& context, EditorState& state, bool followMusic) {
    const InputState& input = context.input;
    Song& song = context.song;
    ScrollByKeys(input, state.scroll);
    if (followMusic) {
        // The view follows the music; a loop start or song length beyond the view's
        // range (possible only from a file) keeps it at the last page it can show.
        const std::int32_t page = StepPage(state.playCursor.position);
        state.scroll = std::min(static_cast<std::uint32_t>(std::max(page, 0)), kScrollLimit);
    }
    if (state.playing == 0 && LeftPressed(input)) {
        SetPlayPositionAtCursor(input, state.playCursor, state.scroll);
        ToggleOptions(input, state.options);
    }
    if (song.Editable()) EditSong(context, state);
    RunNoteEntry(context, state);
    if (state.playing == 0) ScrollAtEdges(input, state.scroll, state.lastScrollTime, context.clock);
    if (LeftPressed(input) && !RightHeld(input)) {
        if (HandleButtonPanel(input, state, song.Editable(),
                              [&context] { context.shell.CloseEditor(); }) == 0) {
            return false;
        }
        SelectTrackTab(input, state.track, state.clipboard);
    }
    if (!RightHeld(input)) HandleTransportKeys(input, state, song.Editable());
    DrawRollScreen(context.display, song, state);
    return true;
}

void SettingsFrame(EditorContext& context, EditorState& state) {
    const InputState& input = context.input;
    SongHeader& header = context.song.header;
    if (LeftPressed(input)) {
        SelectTrackTab(input, state.track, state.clipboard);
        PickIcon(input, header, state.track);
        if (OkButtonPressed(input)) {
            RebuildEditorVoices(context);
            state.screenMode = kRollScreen;
            return;  // this frame shows only the cursor
        }
    }
    AdjustSetting(input, header, state.track, state.settingsField);
    if (LeftPressed(input)) PickSettingsField(input, state.settingsField);
    if (state.track >= 0 && state.track < kMelodicTrackCount) {
        PaintWaveAndEnvelope(input, header.instruments[state.track], state.paintPreviousX);
    }
    DrawSettingsScreen(context.display, context.song, state);
}

bool MeterShown(const InputState& input) {
    return (input.keysHeld & kKeyA) != 0;
}

UndoFrame UndoFrameOf(const EditorState& state, const InputState& input, std::uint32_t now) {
    UndoFrame frame;
    frame.screenMode = state.screenMode;
    frame.track = state.track;
    frame.blockMode = state.blockMode;
    frame.settingsField = state.settingsField;
    frame.mousePressed = input.mouseNew != 0;
    frame.mouseHeld = input.mouseHeld != 0;
    frame.settingKeys = ((input.keysRepeat | input.keysNew) & (kKeyUp | kKeyDown)) != 0;
    frame.nowMs = now;
    frame.recording = state.recording && state.playing != 0;
    // Keys that may change the song this frame (notes only sound while playing unrecorded).
    const bool notesWrite = input.notes.count > 0 && (state.playing == 0 || state.recording);
    if (notesWrite) frame.keyEdit = KeyEdit::Notes;
    for (std::size_t i = 0; i < input.commands.count; ++i) {
        switch (input.commands.list[i]) {
            case KeyCommand::PasteSteps:
                frame.keyEdit = KeyEdit::Paste;
                break;
            case KeyCommand::CutSteps:
                frame.keyEdit = KeyEdit::Cut;
                break;
            case KeyCommand::ClearBack:
            case KeyCommand::ClearHere:
                if (frame.keyEdit == KeyEdit::None && state.playing == 0)
                    frame.keyEdit = KeyEdit::Notes;
                break;
            default:
                break;
        }
    }
    return frame;
}

// Places the sign must leave free: the cursor's cell and, in the settings screen, the
// field whose value is being changed.
void DrawFrameSign(EditorContext& context, EditorState& state, std::uint32_t now) {
    if (!state.sign.active) return;
    const InputState& input = context.input;
    std::array<Cell, 2> keep{
        Cell{input.cursorX - 12, input.cursorY - 12, input.cursorX + 16, input.cursorY + 16},
        Cell{0, 0, 0, 0}};
    if (state.screenMode == kSettingsScreen && state.settingsField >= 0 &&
        state.settingsField < kSettingsFieldCount) {
        const HitArea field = SettingsFieldHit(state.settingsField);
        keep[1] = Cell{field.left, field.top, field.right, field.bottom};
    }
    DrawSign(context.display, state.sign, now, keep, context.language);
}

// The help page over the screen it was opened from; the song plays on, nothing is edited.
bool HelpFrame(EditorContext& context, EditorState& state, const PlaybackMark& mark) {
    SurfaceBank& display = context.display;
    if (state.screenMode == kRollScreen) {
        DrawRollScreen(display, context.song, state);
    } else {
        DrawSettingsScreen(display, context.song, state);
    }
    PushPlayback(context.playback, state, mark);
    if (state.helpShown) DrawHelpPage(display, context.language);
    context.shell.FollowPointer(context.input);
    DrawCursor(display, context.input, state.markerDrag);
    display.FlipPages();
    display.ClearBackBuffer();
    return context.shell.PumpMessages(context.input);
}

}  // namespace

void PrepareEditor(EditorContext& context) {
    if (context.newSongPending) InitNewSong(context.song);
    // The note icon cells are constants of the picture sheets.
    LoadAllPictures(context.display);
    LoadDrumKit(context.sound, drum_samples::Find, kEditorVoices);
    context.shell.CenterCursor(context.input);
    RebuildEditorVoices(context);
}

bool SplashFrame(EditorContext& context, EditorState& state, int frame) {
    InputState& input = context.input;
    SurfaceBank& display = context.display;
    UpdateInput(input);
    if (frame < kLogoFrames) {
        DrawLogo(display, frame);
    } else if (frame < kLogoFrames + kBounceFrames) {
        DrawLogo(display, kLogoFrames - 1);
        DrawSplashBounce(display, state.bounce);
    } else {
        DrawTitlePicture(display);
    }
    display.FlipPages();
    display.ClearBackBuffer();
    return context.shell.PumpMessages(input);
}

bool RunSplash(EditorContext& context, EditorState& state) {
    for (int frame = 0; !LeftPressed(context.input); ++frame) {
        // The logo and the bounce last at least 13 ms a frame, pumping messages meanwhile;
        // the title's frames do not wait.
        const bool timed = frame < kLogoFrames + kBounceFrames;
        const std::uint32_t start = timed ? context.clock.NowMs() : 0;
        if (!SplashFrame(context, state, frame)) return false;
        if (!timed) continue;
        while (context.clock.NowMs() - start < kSplashFrameMs) {
            if (!context.shell.PumpMessages(context.input)) return false;
        }
    }
    return true;
}

bool RunEditorFrame(EditorContext& context, EditorState& state) {
    InputState& input = context.input;
    SurfaceBank& display = context.display;
    // The meter measures only while A is held, so the clock is read no more than before.
    const bool metered = MeterShown(input);
    const std::uint32_t frameStart = metered ? context.clock.NowMs() : 0;
    UpdateInput(input);
    const PlaybackMark mark = PullPlayback(context.playback, state);
    if (RunHelpPage(input, state)) return HelpFrame(context, state, mark);
    RunEditCommands(context, state);
    RunInstrumentKeys(context, state);
    UndoRecorder* undo = context.song.Editable() ? context.undo : nullptr;
    const std::uint32_t now = context.clock.NowMs();
    if (undo != nullptr) undo->BeforeHandlers(context.song, UndoFrameOf(state, input, now));
    if (state.screenMode == kRollScreen) {
        if (!RollFrame(context, state, mark.followMusic)) return false;
    } else {
        SettingsFrame(context, state);
    }
    PushPlayback(context.playback, state, mark);
    if (undo != nullptr) undo->AfterHandlers(context.song);
    if (undo != nullptr && context.recovery != nullptr) {
        context.recovery->AfterFrame(undo->ChangeCount(), now);
        // No box: the user goes on working, and the next change tries again.
        if (context.recovery->TakeWriteFailure()) ShowSign(state.sign, kRecoveryFailedSign, now);
    }
    const int tip = PanelTipToShow(input, state, now);
    if (tip >= 0 && !state.helpShown) DrawPanelTip(display, tip, context.language);
    DrawFrameSign(context, state, now);
    context.shell.FollowPointer(input);
    DrawCursor(display, input, state.markerDrag);
    if (metered && MeterShown(input)) {
        const std::uint32_t period = state.meterTimed ? frameStart - state.meterLastStart : 0;
        DrawFrameMeter(display, MeterWorkRows(context.clock.NowMs() - frameStart, period));
    }
    state.meterTimed = metered;
    state.meterLastStart = frameStart;
    display.FlipPages();
    display.ClearBackBuffer();
    return context.shell.PumpMessages(input);
}

int RunEditor(EditorContext& context) {
    // Large (the clipboard holds 1024 words): kept off the stack.
    auto state = std::make_unique<EditorState>();
    PrepareEditor(context);
    if (!RunSplash(context, *state)) return 1;
    while (RunEditorFrame(context, *state)) {
    }
    return 1;
}
