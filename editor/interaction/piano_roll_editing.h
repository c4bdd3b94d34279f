// What the mouse and the scroll keys do on the piano roll: notes, pans, the play
// position, scrolling and the loop markers.
#pragma once

#include <cstdint>
#include <span>

#include "editor/state/editor_state.h"
#include "editor/state/input_state.h"
#include "song/song.h"
#include "sound/play_cursor.h"

class Clock;
class SlotControl;

constexpr std::uint32_t kScrollStep = 16;
constexpr std::uint32_t kScrollLimit = 4096;
constexpr std::uint32_t kEdgeScrollIntervalMs = 100;

// Left/Right in keysRepeat move the view by 16 steps within 0..4096.
void ScrollByKeys(const InputState& input, std::uint32_t& scroll);

// A left press on the note grid plays the key once and flips its bit in the step.
// True when it did (a voice was started).
bool ToggleNoteAtCursor(const InputState& input, std::span<StepWord> track,
                        const SongHeader& header, std::uint32_t scroll, std::int32_t trackNumber,
                        SlotControl& sound);

// A left press in the pan lane sets the step's pan code, or clears it when equal.
void SetPanAtCursor(const InputState& input, std::span<StepWord> track, const SongHeader& header,
                    std::uint32_t scroll);

// A left press on the ruler moves the play position to that step (no bound check).
void SetPlayPositionAtCursor(const InputState& input, PlayCursor& cursor, std::uint32_t scroll);

// Resting on the left or right edge strip scrolls by 16 steps once more than 100 ms
// have passed since the last step.
void ScrollAtEdges(const InputState& input, std::uint32_t& scroll, std::uint32_t& lastScrollTime,
                   Clock& clock);

// Right press on a loop marker's ruler column grabs it; releasing drops it at the cursor.
void DragLoopMarkers(const InputState& input, MarkerDrag& markerDrag, std::uint32_t scroll,
                     SongHeader& header);
