/*
 * Frame handlers of the track settings screen: each reads one frame's InputState and edits the
 * song header, the chosen field index, or one instrument's waveform and envelope.
 * PickSettingsField sets the index that AdjustSetting switches on; the caller keeps it and
 * previousX between frames. PaintWaveAndEnvelope stores the cursor x on every call, so calling it
 * each frame lets a held stroke fill every cell crossed since the frame before.
 */
#include "editor/interaction/settings_panel.h"

#include "editor/interaction/screen_hits.h"

namespace {

// Up: below `top` add `step`; Down: above `bottom` subtract `step`; both may apply.
template <typename T>
void StepValue(T& value, bool up, bool down, T top, T bottom, T step) {
    // Down tests the value left by Up, so with both keys a value below `top` returns to where it
    // was, while one at `top` drops a step; a value beyond a bound is only stepped back toward it.
    if (up && value < top) value = static_cast<T>(value + step);
    if (down && value > bottom) value = static_cast<T>(value - step);
}

// Sets every cell between the previous and the present x (both included, limited to
// the box) to `level`; each cell is `cellWidth` px wide.
void PaintLevel(std::int8_t* cells, std::int32_t x, std::int32_t previousX, std::int32_t boxLeft,
                std::int32_t boxRight, std::int32_t cellWidth, std::int8_t level) {
    // 64-bit distances: the previous x is whatever the cursor last was.
    const std::int64_t from = x;
    const std::int64_t before = previousX;
    // Fills from x toward previousX, rightward stopping before boxRight or leftward stopping at
    // boxLeft, so a far previous x fills only up to the box edge. The cell is (x - boxLeft) /
    // cellWidth: x 100 in a box from 64 with 2 px cells is cell 18.
    if (from < before) {
        for (std::int64_t i = 0; i <= before - from && from + i < boxRight; ++i) {
            cells[(from + i - boxLeft) / cellWidth] = level;
        }
    } else {
        for (std::int64_t i = 0; i <= from - before && from - i > boxLeft; ++i) {
            cells[(from - i - boxLeft) / cellWidth] = level;
        }
    }
}

}  // namespace

void PickSettingsField(const InputState& input, std::int32_t& settingsField) {
    // Only a fresh press selects, not a held button.
    if (!LeftPressed(input)) return;
    for (int i = 0; i < kSettingsFieldCount; ++i) {
        if (CursorIn(input, SettingsFieldHit(i))) settingsField = i;
    }
}

void AdjustSetting(const InputState& input, SongHeader& header, std::int32_t track,
                   std::int32_t settingsField) {
    const bool up = (input.keysRepeat & kKeyUp) != 0;
    const bool down = (input.keysRepeat & kKeyDown) != 0;
    // The percussion track has only a volume here; music size and wait are stepped for any track.
    const bool melodic = track >= 0 && track < kMelodicTrackCount;
    switch (settingsField) {
        case kFieldVolume:
            if (melodic) {
                StepValue<std::int32_t>(header.instruments[track].volume, up, down, 300, 1, 1);
            } else if (track == kPercussionTrack) {
                StepValue<std::int32_t>(header.drumVolume, up, down, 300, 1, 1);
            }
            break;
        case kFieldLength:
            if (melodic) {
                // Steps of 20 are refused only at or past a bound, so the length can end off it:
                // 60 goes down to 40, and 44090 up to 44110.
                StepValue<std::int32_t>(header.instruments[track].length, up, down, 44100, 50, 20);
            }
            break;
        case kFieldOctave:
            // One step per press, however long the key is held.
            if (melodic) {
                StepValue<std::uint8_t>(header.instruments[track].octave,
                                        (input.keysNew & kKeyUp) != 0,
                                        (input.keysNew & kKeyDown) != 0, 5, 0, 1);
            }
            break;
        case kFieldMusicSize:
            StepValue<std::uint32_t>(header.musicSize, up, down, 4096, 16, 1);
            break;
        case kFieldMusicWait:
            StepValue<std::uint32_t>(header.musicWait, up, down, 1000, 20, 1);
            break;
        default:
            break;
    }
}

void PickIcon(const InputState& input, SongHeader& header, std::int32_t track) {
    if (!LeftPressed(input)) return;
    if (track < 0 || track >= kMelodicTrackCount) return;
    if (!CursorIn(input, kIconPickerHit)) return;
    // Cells are numbered row by row: 7 across and 3 down with 10 per row gives icon 37.
    const std::int32_t row = (input.cursorY - kIconPickerHit.top) / kNoteIconSize;
    const std::int32_t column = (input.cursorX - kIconPickerHit.left) / kNoteIconSize;
    header.instruments[track].icon = static_cast<std::uint8_t>(row * kNoteIconsPerRow + column);
}

void PaintWaveAndEnvelope(const InputState& input, TrackInstrument& instrument,
                          std::int32_t& previousX) {
    const std::int32_t x = input.cursorX;
    const std::int32_t y = input.cursorY;
    if (LeftHeld(input)) {
        if (Hits(kWaveBoxHit, x, y)) {
            PaintLevel(instrument.waveform, x, previousX, kWaveBoxLeft, kWaveBoxRight,
                       kWaveSampleWidth, static_cast<std::int8_t>(kWaveCentreY - y));
        } else if (Hits(kEnvelopeBoxHit, x, y)) {
            PaintLevel(instrument.envelope, x, previousX, kEnvelopeBoxLeft, kEnvelopeBoxRight,
                       kEnvelopePointWidth, static_cast<std::int8_t>(kEnvelopeBoxBottom - y));
        }
    }
    // Stored even without the button or outside both boxes, so a new press paints from the x of
    // the frame before.
    previousX = x;
}

bool OkButtonPressed(const InputState& input) {
    return LeftPressed(input) && CursorIn(input, kOkButtonHit);
}
