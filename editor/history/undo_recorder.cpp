#include "editor/history/undo_recorder.h"

#include <cstddef>
#include <cstring>

namespace {

// The kind of a header change, by the first byte it touches.
UndoKind HeaderKind(std::uint32_t offset) {
    if (offset >= offsetof(SongHeader, drumVolume)) return UndoKind::Volume;
    if (offset >= offsetof(SongHeader, instruments)) {
        const std::uint32_t at = (offset - offsetof(SongHeader, instruments)) % sizeof(TrackInstrument);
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
    if (Touches(s, offsetof(SongHeader, musicSize), sizeof(std::uint32_t))) return UndoKind::Size;
    if (s.headerFirst != 0xFFFFFFFFu) return HeaderKind(s.headerFirst);
    if (stepBlockMode_ == 1) return UndoKind::Paste;
    if (stepBlockMode_ == 2) return UndoKind::Clear;
    return s.keysChanged ? UndoKind::Note : UndoKind::Pan;
}

void UndoRecorder::EndStep(const Song& song) {
    if (!started_ || gesture_ == Gesture::None) return;
    const DifferenceBytes difference = RecordDifference(song, baseline_);
    if (!difference.empty()) {
        history_.Push(KindOf(difference), difference);
        ++changes_;
    }
    gesture_ = Gesture::None;
}

void UndoRecorder::PushChange(const Song& song, UndoKind kind) {
    const DifferenceBytes difference = RecordDifference(song, baseline_);
    lastHeader_ = song.header;
    if (difference.empty()) return;
    history_.Push(kind, difference);
    ++changes_;
}

void UndoRecorder::BeforeHandlers(const Song& song, const UndoFrame& frame) {
    frame_ = frame;
    if (!started_) Start(song);
    bool ends = false;
    switch (gesture_) {
        case Gesture::Mouse:
            ends = frame.mousePressed || !frame.mouseHeld || frame.screenMode != stepScreen_;
            break;
        case Gesture::Keys:
            ends = frame.mousePressed || frame.settingsField != stepField_ ||
                   frame.screenMode != stepScreen_ || frame.nowMs - lastChangeMs_ >= kKeyRunPauseMs;
            break;
        case Gesture::None:
            break;
    }
    if (ends) EndStep(song);
}

void UndoRecorder::AfterHandlers(const Song& song) {
    if (!started_) return;
    // On the roll only the current track changes, and only with a press, which ends any
    // open step first; the settings screen and the markers change the header.
    const int track = frame_.screenMode == 0 ? frame_.track : -1;
    const bool headerChanged = std::memcmp(&song.header, &lastHeader_, sizeof lastHeader_) != 0;
    lastHeader_ = song.header;
    const bool changed = gesture_ == Gesture::None ? DiffersInHeaderOrTrack(song, baseline_, track) : headerChanged;
    if (!changed) return;
    ++changes_;
    lastChangeMs_ = frame_.nowMs;
    if (gesture_ != Gesture::None) return;
    const bool keys = frame_.screenMode == 1 && frame_.settingKeys && !frame_.mousePressed;
    gesture_ = keys ? Gesture::Keys : Gesture::Mouse;
    stepScreen_ = frame_.screenMode;
    stepField_ = frame_.settingsField;
    stepBlockMode_ = frame_.blockMode;
}

bool UndoRecorder::Step(Song& song, DifferenceDirection direction, Result& result) {
    if (!started_) return false;
    EndStep(song);
    const auto bytes = direction == DifferenceDirection::Undo ? history_.Undo(result.kind)
                                                             : history_.Redo(result.kind);
    if (bytes.empty()) return false;
    result.summary = ApplyDifference(song, bytes.data(), bytes.size(), direction);
    ApplyDifference(baseline_, bytes.data(), bytes.size(), direction);
    for (auto& track : baseline_.tracks) track.resize(baseline_.header.musicSize, 0);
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
