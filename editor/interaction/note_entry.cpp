/*
 * Turns one frame's key commands and note presses into edits of the selected track's step words.
 * RunNoteEntry checks the track index, runs the command list in order (copy, cut, paste, record
 * toggle, step clears) and then, only on an editable song, passes each note press to PlayNote.
 * Every write to a track is made while a SoundSlotBank::Locked is held and stays below
 * UsableLength. The play cursor's position is the entry point: stopped entry moves it on, pastes
 * start at it and clears move it back, with KeepPositionInView turning the page after stopped
 * edits. Outcomes are reported as signs stamped with the clock's time.
 */
#include "editor/interaction/note_entry.h"

#include <algorithm>
#include <span>

#include "editor/display/sheet_cells.h"
#include "editor/display/sign.h"
#include "editor/interaction/block_operations.h"
#include "editor/interaction/piano_roll_editing.h"
#include "editor/interaction/steps_text.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "sound/midi_notes.h"
#include "sound/sequencer.h"
#include "sound/slot_control.h"
#include "sound/sound_slot_bank.h"

namespace {

// Steps that may be written: inside the song and inside the array held.
std::uint32_t UsableLength(std::span<const StepWord> track, std::uint32_t musicSize) {
    // Bounded by both, so a musicSize larger than the array held (say 300 against 256 words) still
    // gives 256 and no write runs past the array.
    return static_cast<std::uint32_t>(std::min<std::size_t>(musicSize, track.size()));
}

// TrackOf indexes the song with this number unchecked, so RunNoteEntry returns at once when it
// fails.
bool ValidTrack(std::int32_t track) {
    return track >= 0 && track < kTrackCount;
}

// Precondition: ValidTrack(track). The span views the song's own step words, so writes through it
// change the song.
std::span<StepWord> TrackOf(EditorContext& context, std::int32_t track) {
    return context.song.tracks[static_cast<std::size_t>(track)];
}

// The page turns so that the play position stays in view.
void KeepPositionInView(EditorState& state) {
    // A negative position counts as step 0.
    const auto step = static_cast<std::uint32_t>(std::max(state.playCursor.position, 0));
    // Already visible when the step lies in the kVisibleColumns columns from the current scroll;
    // the page is left alone.
    if (step >= state.scroll && step - state.scroll < static_cast<std::uint32_t>(kVisibleColumns))
        return;
    // Otherwise the page snaps down to a multiple of kScrollStep, capped at kScrollLimit; the
    // tests see position 48 give scroll 48 and, after Backspace, 47 give 32.
    state.scroll = std::min(step / kScrollStep * kScrollStep, kScrollLimit);
}

// Backspace: the step before the position is cleared and becomes the position.
// Delete: the step at the position is cleared. Pans stay: they are set apart.
void ClearStep(EditorContext& context, EditorState& state, bool back) {
    // A reference, so the Backspace move is kept in the editor's state.
    std::int32_t& position = state.playCursor.position;
    if (back) {
        // Backspace at step 0 does nothing, not even turning the page.
        if (position <= 0) return;
        --position;
    }
    if (position < 0) return;
    const std::span<StepWord> track = TrackOf(context, state.track);
    const auto step = static_cast<std::uint32_t>(position);
    // A position past the usable steps moves and scrolls but writes nothing.
    if (step < UsableLength(track, context.song.header.musicSize)) {
        SoundSlotBank::Locked hold(context.sound);
        // WithPan(0, ...) keeps only the step's pan, dropping every note bit.
        track[step] = WithPan(0, PanOf(track[step]));
    }
    KeepPositionInView(state);
}

void CopyRange(EditorContext& context, EditorState& state, bool cut) {
    const Clipboard& range = state.clipboard;
    // A range still being dragged, or an empty one, is neither copied nor cut.
    if (state.selectPhase == kSelectDragging || range.count == 0) return;
    const std::span<StepWord> track = TrackOf(context, state.track);
    const std::uint32_t usable = UsableLength(track, context.song.header.musicSize);
    if (range.start >= usable) return;
    // The copy is capped three ways: start 250, count 20 and 256 usable steps copy 6 words.
    const std::uint32_t count =
        std::min({range.count, usable - range.start, static_cast<std::uint32_t>(kMaxCopiedSteps)});
    CopiedSteps steps;
    // The kind of track travels with the text, so PasteSteps can refuse melodic steps on Track P
    // and drum steps elsewhere.
    steps.percussion = state.track == kPercussionTrack;
    steps.words.assign(track.begin() + range.start, track.begin() + range.start + count);
    // Kept in the state as well, so a paste still works when no desktop clipboard is set or it
    // comes back empty.
    state.stepsCopy = StepsToText(steps);
    if (context.clipboard != nullptr) context.clipboard->SetText(state.stepsCopy);
    if (cut) {
        SoundSlotBank::Locked hold(context.sound);
        ClearBlock(range, track, context.song.header.musicSize);
    }
    ShowSign(state.sign, cut ? "CUT" : "COPIED", context.clock.NowMs());
}

// The desktop's clipboard when it holds anything, else this window's last copy.
void PasteSteps(EditorContext& context, EditorState& state) {
    // With no clipboard or empty desktop text, the window's last copy is used instead.
    std::string text = context.clipboard != nullptr ? context.clipboard->GetText() : std::string();
    if (text.empty()) text = state.stepsCopy;
    const std::optional<CopiedSteps> steps = StepsFromText(text);
    // Text that does not parse changes nothing and shows no sign.
    if (!steps) return;
    const bool drums = state.track == kPercussionTrack;
    if (steps->percussion != drums) {
        ShowSign(state.sign, drums ? kMelodicOnDrumsSign : kDrumsOnMelodicSign,
                 context.clock.NowMs());
        return;
    }
    const std::span<StepWord> track = TrackOf(context, state.track);
    const std::uint32_t usable = UsableLength(track, context.song.header.musicSize);
    // Pasting starts at the play position; the loop stops at the usable end, so 10 words pasted at
    // 250 of 256 steps write only 6. Whole words are written, pans included.
    const auto first = static_cast<std::uint32_t>(std::max(state.playCursor.position, 0));
    SoundSlotBank::Locked hold(context.sound);
    for (std::size_t i = 0; i < steps->words.size() && first + i < usable; ++i)
        track[first + i] = steps->words[i];
    ShowSign(state.sign, "PASTED", context.clock.NowMs());
}

// Commands run in their order of arrival; editable is read once, before any of them. Copy runs on
// a locked song too.
void RunCommands(EditorContext& context, EditorState& state) {
    const KeyCommands& commands = context.input.commands;
    const bool editable = context.song.Editable();
    for (std::size_t i = 0; i < commands.count; ++i) {
        switch (commands.list[i]) {
            case KeyCommand::CopySteps:
                CopyRange(context, state, false);
                break;
            case KeyCommand::CutSteps:
                if (editable) CopyRange(context, state, true);
                break;
            case KeyCommand::PasteSteps:
                if (editable) PasteSteps(context, state);
                break;
            case KeyCommand::ToggleRecord:
                if (!editable) break;
                state.recording = !state.recording;
                ShowSign(state.sign, state.recording ? kRecordOnSign : kRecordOffSign,
                         context.clock.NowMs());
                break;
            case KeyCommand::ClearBack:
            case KeyCommand::ClearHere:
                // Steps are cleared only while stopped.
                if (editable && state.playing == 0)
                    ClearStep(context, state, commands.list[i] == KeyCommand::ClearBack);
                break;
            default:
                break;
        }
    }
}

void PlayNote(EditorContext& context, EditorState& state, const NotePress& press) {
    const SongHeader& header = context.song.header;
    // MIDI presses are mapped from note and velocity to a row; a note key's press already names
    // its row.
    const int row =
        press.midi ? RowOfMidiNote(header, state.track, press.key, press.velocity) : press.key;
    // A note that maps to no row shows a sign and is neither heard nor written.
    if (row < 0 || row >= kKeysPerTrack) {
        ShowSign(state.sign, kOutOfRangeSign, context.clock.NowMs());
        return;
    }
    const std::span<StepWord> track = TrackOf(context, state.track);
    const std::uint32_t usable = UsableLength(track, header.musicSize);
    // One bit per row: row 7 is bit 7 of the step word, added to whatever the step holds.
    const StepWord bit = StepWord{1} << row;
    const auto source =
        press.midi ? EditorPlayback::PressSource::Midi : EditorPlayback::PressSource::Key;
    if (state.playing == 0) {
        std::int32_t& position = state.playCursor.position;
        const auto step = static_cast<std::uint32_t>(std::max(position, 0));
        {
            SoundSlotBank::Locked slots(context.sound);
            slots.PlaySlot(VoiceSlot(state.track, row), kPlayOnce);
            context.playback.MarkVoiceStart(source, press.pressNs);
            // Past the usable steps the note is heard but not written.
            if (step < usable) track[step] |= bit;
        }
        // On at once, so the next key lands on the next step; the last step keeps it.
        if (!press.chord && step + 1 < usable) position = static_cast<std::int32_t>(step + 1);
        KeepPositionInView(state);
        return;
    }
    // Playing: heard now, and written where it falls when recording.
    const EditorPlayback::SoundingStep clock =
        state.recording ? context.playback.CurrentStep() : EditorPlayback::SoundingStep{};
    SoundSlotBank::Locked slots(context.sound);
    slots.PlaySlot(VoiceSlot(state.track, row), kPlayOnce);
    context.playback.MarkVoiceStart(source, press.pressNs);
    if (!state.recording) return;
    const bool loop = (state.options & kLoopOption) != 0;
    // Before the run's first step the clock is the last run's: the first step is nearest.
    const std::int32_t step = state.firstStepPending
                                  ? NextStepPosition(clock.position, header, loop).position
                                  : NearestStep(clock, press.pressNs, header, loop);
    // Written only inside the usable steps; a playing note that is not recorded leaves the track
    // untouched.
    if (step >= 0 && static_cast<std::uint32_t>(step) < usable)
        track[static_cast<std::uint32_t>(step)] |= bit;
}

}  // namespace

// Track P's drums sit on even keys; a drum's loud hit takes its even row and a soft one the odd
// row after it, so note 36 at velocity 96 gives 0 and at 95 gives 1 in the tests.
int RowOfMidiNote(const SongHeader& header, int track, std::uint8_t note, std::uint8_t velocity) {
    if (track == kPercussionTrack) {
        for (int key = 0; key < kKeysPerTrack; key += 2) {
            if (DrumNote(key) == note) return key + (velocity >= kLoudDrumVelocity ? 0 : 1);
        }
        return -1;
    }
    if (track < 0 || track >= kMelodicTrackCount) return -1;
    // Row 0 is the note MelodicNote gives for key 0 at the track's octave; rows outside
    // 0..kKeysPerTrack-1 give -1.
    const int row = note - MelodicNote(header.instruments[track].octave, 0);
    return row >= 0 && row < kKeysPerTrack ? row : -1;
}

std::int32_t NearestStep(const EditorPlayback::SoundingStep& step, std::int64_t pressNs,
                         const SongHeader& header, bool loop) {
    // With no step length or no press time, the step sounding is taken, clamped to 0.
    if (step.lengthNs <= 0 || pressNs == 0) return std::max(step.position, 0);
    const std::int64_t since = pressNs - step.startedNs;
    // Steps from the one sounding to the nearest, rounded half up.
    const std::int64_t half = step.lengthNs / 2;
    // With 150 ms steps, a press 82.5 ms in gives (82.5 + 75) / 150 = 1 move; 67.5 ms in gives 0.
    // Early presses round the other way: 45 ms before gives 0, 105 ms before gives -1.
    const std::int64_t moves =
        since >= 0 ? (since + half) / step.lengthNs : -((-since + half - 1) / step.lengthNs);
    // A press is taken within a frame or two of its time, so the nearest step is a
    // neighbour at most; anything further comes from a clock that no longer holds.
    if (moves < 0) return std::max(step.position - 1, 0);
    // Any positive count, even 3, is only the next step, found through the loop setting.
    return moves == 0 ? step.position : NextStepPosition(step.position, header, loop).position;
}

void RunNoteEntry(EditorContext& context, EditorState& state) {
    // The commands run even on a locked song; each command but copy checks editable itself.
    if (!ValidTrack(state.track)) return;
    RunCommands(context, state);
    if (!context.song.Editable()) return;
    const NotePresses& notes = context.input.notes;
    for (std::size_t i = 0; i < notes.count; ++i) PlayNote(context, state, notes.list[i]);
}
