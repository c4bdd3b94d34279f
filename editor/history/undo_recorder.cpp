/*
 * Turns each frame's edits into undo steps. BeforeHandlers stores the frame, closes the open
 * gesture if this frame ends it, and on the roll opens keyboard steps before the handlers run.
 * AfterHandlers looks for changes and opens a mouse or settings-key gesture when one appears with
 * none open. EndStep records the difference from baseline_ (the saved form at the end of the last
 * step), names its kind and pushes it into the history. Each frame must call BeforeHandlers, then
 * its handlers, then AfterHandlers; Undo and Redo apply a step to both the song and baseline_.
 */
#include "editor/history/undo_recorder.h"

#include <cstddef>
#include <cstring>

namespace {

// The kind of a header change, by the first byte it touches.
UndoKind HeaderKind(std::uint32_t offset) {
    // Fields are tested from the highest offset down, so the order of the tests follows the
    // header's layout: musicWait, loopStart, musicSize, instruments, drumVolume.
    if (offset >= offsetof(SongHeader, drumVolume)) return UndoKind::Volume;
    if (offset >= offsetof(SongHeader, instruments)) {
        // at is the offset inside one TrackInstrument, whichever instrument it is; octave and icon
        // are matched exactly before the ranges, which run envelope, waveform, volume, length from
        // the top down.
        const std::uint32_t at =
            (offset - offsetof(SongHeader, instruments)) % sizeof(TrackInstrument);
        if (at == offsetof(TrackInstrument, octave)) return UndoKind::Octave;
        if (at == offsetof(TrackInstrument, icon)) return UndoKind::Icon;
        if (at >= offsetof(TrackInstrument, envelope)) return UndoKind::Envelope;
        if (at >= offsetof(TrackInstrument, waveform)) return UndoKind::Wave;
        if (at >= offsetof(TrackInstrument, volume)) return UndoKind::Volume;
        if (at >= offsetof(TrackInstrument, length)) return UndoKind::Length;
        return UndoKind::Change;
    }
    if (offset >= offsetof(SongHeader, musicSize)) return UndoKind::Size;
    if (offset >= offsetof(SongHeader, loopStart)) return UndoKind::Loop;
    if (offset >= offsetof(SongHeader, musicWait)) return UndoKind::Wait;
    return UndoKind::Change;
}

// Whether the changed header bytes headerFirst..headerLast overlap [offset, offset + size): with
// first 10 and last 12, offset 12 size 4 gives 10 < 16 and 12 >= 12, so true. All ones in
// headerFirst means the header did not change.
bool Touches(const DifferenceSummary& s, std::size_t offset, std::size_t size) {
    return s.headerFirst != 0xFFFFFFFFu && s.headerFirst < offset + size && s.headerLast >= offset;
}

}  // namespace

void UndoRecorder::Start(const Song& song) {
    CopySavedForm(song, baseline_);
    lastHeader_ = song.header;
    history_.Clear();
    gesture_ = Gesture::None;
    started_ = true;
}

UndoKind UndoRecorder::KindOf(const DifferenceBytes& difference) const {
    const DifferenceSummary s = SummarizeDifference(difference.data(), difference.size());
    // Any change that reaches musicSize is a Size step, even when the difference begins at an
    // earlier header byte.
    if (Touches(s, offsetof(SongHeader, musicSize), sizeof(std::uint32_t))) return UndoKind::Size;
    if (s.headerFirst != 0xFFFFFFFFu) return HeaderKind(s.headerFirst);
    // Keyboard steps on the roll keep the kind they were opened with in Begin.
    if (gesture_ == Gesture::NoteKeys || gesture_ == Gesture::Recording ||
        gesture_ == Gesture::Block)
        return stepKind_;
    // stepBlockMode_ is the block mode when the step opened: 1 paste, 2 clear.
    if (stepBlockMode_ == 1) return UndoKind::Paste;
    if (stepBlockMode_ == 2) return UndoKind::Clear;
    return s.keysChanged ? UndoKind::Note : UndoKind::Pan;
}

void UndoRecorder::EndStep(const Song& song) {
    // The gesture is reset even when the difference is empty, so a gesture that ends with no net
    // change leaves no step.
    if (!started_ || gesture_ == Gesture::None) return;
    const DifferenceBytes difference = RecordDifference(song, baseline_);
    if (!difference.empty()) {
        history_.Push(KindOf(difference), difference);
        ++changes_;
    }
    gesture_ = Gesture::None;
}

bool UndoRecorder::GestureEnds(const UndoFrame& frame) const {
    const bool blockKeys = frame.keyEdit == KeyEdit::Paste || frame.keyEdit == KeyEdit::Cut;
    switch (gesture_) {
        case Gesture::Mouse:
            // A mouse step ends on a new press, a release, a screen change, a keyboard paste or
            // cut, or the start of recording.
            return frame.mousePressed || !frame.mouseHeld || frame.screenMode != stepScreen_ ||
                   blockKeys || frame.recording;
        case Gesture::Keys:
            // nowMs and lastChangeMs_ are unsigned: with the last change at 5000 and now 6000, the
            // difference of 1000 reaches kKeyRunPauseMs and the run ends.
            return frame.mousePressed || frame.settingsField != stepField_ ||
                   frame.screenMode != stepScreen_ || frame.nowMs - lastChangeMs_ >= kKeyRunPauseMs;
        case Gesture::NoteKeys:
            return frame.mousePressed || frame.screenMode != stepScreen_ ||
                   frame.track != stepTrack_ || blockKeys || frame.recording ||
                   frame.nowMs - lastChangeMs_ >= kKeyRunPauseMs;
        case Gesture::Recording:
            // Everything done while the pass lasts belongs to it, a paste or cut excepted.
            return !frame.recording || frame.screenMode != stepScreen_ || blockKeys;
        case Gesture::Block:
            return true;  // one paste or cut a step
        case Gesture::None:
            return false;
    }
    return false;
}

// Copies the frame stored by BeforeHandlers, and GestureEnds and KindOf compare later frames
// against this copy.
void UndoRecorder::Begin(Gesture gesture, UndoKind kind) {
    gesture_ = gesture;
    stepScreen_ = frame_.screenMode;
    stepField_ = frame_.settingsField;
    stepBlockMode_ = frame_.blockMode;
    stepTrack_ = frame_.track;
    stepKind_ = kind;
    lastChangeMs_ = frame_.nowMs;
}

void UndoRecorder::PushChange(const Song& song, UndoKind kind) {
    const DifferenceBytes difference = RecordDifference(song, baseline_);
    // Set even when nothing was recorded, so the next AfterHandlers does not count the command's
    // header change as the handlers' own.
    lastHeader_ = song.header;
    if (difference.empty()) return;
    history_.Push(kind, difference);
    ++changes_;
}

void UndoRecorder::BeforeHandlers(const Song& song, const UndoFrame& frame) {
    frame_ = frame;
    if (!started_) Start(song);
    // The old step must close before a keyboard step opens below, or its edits would join the new
    // one.
    if (GestureEnds(frame)) EndStep(song);
    // The roll's keyboard steps open before their handlers run, so whatever the frame
    // changes, on any track, joins them.
    if (frame.screenMode != 0) return;
    // Every paste or cut closes the step before it and opens a Block step of its own.
    if (frame.keyEdit == KeyEdit::Paste || frame.keyEdit == KeyEdit::Cut) {
        EndStep(song);
        Begin(Gesture::Block, frame.keyEdit == KeyEdit::Paste ? UndoKind::Paste : UndoKind::Cut);
    } else if (frame.recording) {
        if (gesture_ != Gesture::Recording) {
            EndStep(song);
            Begin(Gesture::Recording, UndoKind::Note);
        }
    } else if (frame.keyEdit == KeyEdit::Notes) {
        if (gesture_ != Gesture::NoteKeys) {
            EndStep(song);
            Begin(Gesture::NoteKeys, UndoKind::Note);
        }
        // Refreshed every note-key frame, so the one-second pause counts from the last key.
        lastChangeMs_ = frame.nowMs;
    }
}

void UndoRecorder::AfterHandlers(const Song& song) {
    if (!started_) return;
    // On the roll only the current track changes, and only with a press, which ends any
    // open step first; the settings screen and the markers change the header.
    const int track = frame_.screenMode == 0 ? frame_.track : -1;
    // Byte comparison with the header as the previous frame left it.
    const bool headerChanged = std::memcmp(&song.header, &lastHeader_, sizeof lastHeader_) != 0;
    lastHeader_ = song.header;
    if (gesture_ == Gesture::NoteKeys || gesture_ == Gesture::Recording ||
        gesture_ == Gesture::Block) {
        // Counted as changes (for the recovery copy) in the frames that may have made some.
        if (frame_.keyEdit != KeyEdit::None || frame_.mousePressed || headerChanged) ++changes_;
        return;
    }
    const bool changed =
        gesture_ == Gesture::None ? DiffersInHeaderOrTrack(song, baseline_, track) : headerChanged;
    if (!changed) return;
    ++changes_;
    lastChangeMs_ = frame_.nowMs;
    // An open gesture just goes on, and the refreshed lastChangeMs_ keeps a settings-key run from
    // timing out.
    if (gesture_ != Gesture::None) return;
    // A Keys gesture only for Up or Down on the settings screen without a press; any other change
    // opens a Mouse gesture.
    const bool keys = frame_.screenMode == 1 && frame_.settingKeys && !frame_.mousePressed;
    Begin(keys ? Gesture::Keys : Gesture::Mouse, UndoKind::Note);
}

bool UndoRecorder::Step(Song& song, DifferenceDirection direction, Result& result) {
    if (!started_) return false;
    // Closing first pushes the open step, so that step is the one this undo reverses.
    EndStep(song);
    const auto bytes = direction == DifferenceDirection::Undo ? history_.Undo(result.kind)
                                                              : history_.Redo(result.kind);
    if (bytes.empty()) return false;
    result.summary = ApplyDifference(song, bytes.data(), bytes.size(), direction);
    // baseline_ takes the same difference so that it stays the song's saved form; ApplyDifference
    // never shortens arrays, so the resize cuts or pads every track to exactly musicSize.
    ApplyDifference(baseline_, bytes.data(), bytes.size(), direction);
    for (auto& track : baseline_.tracks) track.resize(baseline_.header.musicSize, 0);
    // Keeps the next AfterHandlers from taking the header change this step made for an edit.
    lastHeader_ = song.header;
    ++changes_;
    return true;
}

bool UndoRecorder::Undo(Song& song, Result& result) {
    return Step(song, DifferenceDirection::Undo, result);
}

bool UndoRecorder::Redo(Song& song, Result& result) {
    return Step(song, DifferenceDirection::Redo, result);
}
