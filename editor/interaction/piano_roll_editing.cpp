#include "editor/interaction/piano_roll_editing.h"

#include "editor/interaction/screen_hits.h"
#include "platform/clock.h"
#include "sound/slot_control.h"

namespace {

// Step under the cursor when it may be edited: below musicSize (signed, as the file
// may carry any size) and inside the array actually held.
bool EditableStep(std::uint32_t step, const SongHeader& header, std::size_t trackSize) {
    return static_cast<std::int32_t>(step) < static_cast<std::int32_t>(header.musicSize) &&
           step < trackSize;
}

// Where a dropped marker lands: may be "negative", which then reads as a huge value.
std::uint32_t DropStep(std::int32_t cursorX, std::uint32_t scroll) {
    return scroll + static_cast<std::uint32_t>(ColumnAtX(cursorX));
}

// Screen x of a marker's column, left edge. The distance from the scroll is a signed
// 32-bit value, so a "negative" marker near the song's start sits just left of the grid
// and can be grabbed there; it is widened before the multiplication so a huge distance
// never wraps back onto the screen.
std::int64_t MarkerColumnLeft(std::uint32_t value, std::uint32_t scroll) {
    const auto columns = static_cast<std::int32_t>(value - scroll);
    return static_cast<std::int64_t>(columns) * kStepWidth + kGridLeft;
}

bool OnMarkerColumn(std::int32_t cursorX, std::uint32_t value, std::uint32_t scroll) {
    const std::int64_t left = MarkerColumnLeft(value, scroll);
    return left < cursorX && cursorX < left + kStepWidth;
}

}  // namespace

void ScrollByKeys(const InputState& input, std::uint32_t& scroll) {
    if ((input.keysRepeat & kKeyLeft) != 0 && scroll > 0) scroll -= kScrollStep;
    if ((input.keysRepeat & kKeyRight) != 0 && scroll < kScrollLimit) scroll += kScrollStep;
}

bool ToggleNoteAtCursor(const InputState& input, std::span<StepWord> track,
                        const SongHeader& header, std::uint32_t scroll, std::int32_t trackNumber,
                        SlotControl& sound) {
    if (!LeftPressed(input)) return false;
    if (!CursorIn(input, kNoteGridHit)) return false;
    const std::uint32_t step = scroll + static_cast<std::uint32_t>(ColumnAtX(input.cursorX));
    if (!EditableStep(step, header, track.size())) return false;
    const std::int32_t key = KeyAtY(input.cursorY);
    sound.PlaySlot(VoiceSlot(trackNumber, key), kPlayOnce);
    track[step] ^= StepWord{1} << key;
    return true;
}

void SetPanAtCursor(const InputState& input, std::span<StepWord> track, const SongHeader& header,
                    std::uint32_t scroll) {
    if (!LeftPressed(input)) return;
    if (!CursorIn(input, kPanLaneHit)) return;
    const std::uint32_t step = scroll + static_cast<std::uint32_t>(ColumnAtX(input.cursorX));
    if (!EditableStep(step, header, track.size())) return;
    const auto code = static_cast<PanCode>(PanAtY(input.cursorY));
    StepWord& word = track[step];
    word = WithPan(word, PanOf(word) == code ? PanCode{0} : code);
}

void SetPlayPositionAtCursor(const InputState& input, PlayCursor& cursor, std::uint32_t scroll) {
    if (!LeftPressed(input)) return;
    if (!CursorIn(input, kRulerHit)) return;
    cursor.position =
        static_cast<std::int32_t>(scroll + static_cast<std::uint32_t>(ColumnAtX(input.cursorX)));
}

void ScrollAtEdges(const InputState& input, std::uint32_t& scroll, std::uint32_t& lastScrollTime,
                   Clock& clock) {
    const bool right = CursorIn(input, kRightStripHit);
    const bool left = !right && CursorIn(input, kLeftStripHit);
    const std::uint32_t now = clock.NowMs();
    if (!right && !left) {
        lastScrollTime = now;
        return;
    }
    // Elapsed time, so the 100 ms rule also holds when the tick count wraps.
    if (now - lastScrollTime <= kEdgeScrollIntervalMs) return;
    if (right && scroll < kScrollLimit) scroll += kScrollStep;
    if (left && scroll > 0) scroll -= kScrollStep;
    lastScrollTime = now;
}

void DragLoopMarkers(const InputState& input, MarkerDrag& markerDrag, std::uint32_t scroll,
                     SongHeader& header) {
    if (markerDrag == kNoMarkerHeld) {
        if (!RightPressed(input) || input.cursorY <= kMarkerGrabTop) return;
        if (OnMarkerColumn(input.cursorX, header.loopStart, scroll)) {
            markerDrag = kLoopStartHeld;
        } else if (OnMarkerColumn(input.cursorX, header.loopEnd, scroll)) {
            markerDrag = kLoopEndHeld;
        }
        return;
    }
    if (RightHeld(input)) return;
    const std::uint32_t value = DropStep(input.cursorX, scroll);
    if (markerDrag == kLoopStartHeld) {
        header.loopStart = value > header.musicSize ? 0 : value;
    } else {
        header.loopEnd = value > header.musicSize ? header.musicSize : value;
    }
    markerDrag = kNoMarkerHeld;
}
