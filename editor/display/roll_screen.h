// The piano-roll screen: background, ruler, notes and pans of the current track,
// and the lower panel, composed on the back page once per frame.
#pragma once

#include <cstdint>
#include <span>

#include "editor/display/surface_bank.h"
#include "editor/state/editor_state.h"
#include "song/song.h"

// The whole main screen. Writes the play marker's markerX/markerY unless only the
// low-spec playing screen is drawn.
void DrawRollScreen(SurfaceBank& bank, const Song& song, EditorState& state);

// Selection cells on the ruler for the range's `count` steps from its lower end.
void DrawSelection(SurfaceBank& bank, std::uint32_t scroll, const Clipboard& clipboard);

// Bar numbers of the three bars that start on the page.
void DrawBarNumbers(SurfaceBank& bank, std::uint32_t scroll);

// End-of-song, loop-start and loop-end markers at the left edge of their step's column.
void DrawLoopMarkers(SurfaceBank& bank, const SongHeader& header, std::uint32_t scroll);

// Sets marker.markerX/markerY for play position `position` and draws the play marker
// when it is on the ruler.
void DrawPlayMarker(SurfaceBank& bank, PlayMarker& marker, std::int32_t position,
                    std::uint32_t scroll);

// Notes of a melodic track with note icon `icon`; while playing, the step at the
// cursor's position is lifted by 6 px. Steps at or past musicSize are not shown.
void DrawTrackNotes(SurfaceBank& bank, std::span<const StepWord> track, std::uint32_t musicSize,
                    std::uint32_t scroll, std::int32_t icon, const PlayCursor& cursor,
                    std::int32_t playing);

// Notes of the percussion track, one drum picture per key pair; keys 22 and 23 have none.
void DrawDrumNotes(SurfaceBank& bank, std::span<const StepWord> track, std::uint32_t musicSize,
                   std::uint32_t scroll, const PlayCursor& cursor, std::int32_t playing);

// Pan codes in the pan lane, one icon per step that carries a code.
void DrawPanMarks(SurfaceBank& bank, std::span<const StepWord> track, std::uint32_t musicSize,
                  std::uint32_t scroll, std::int32_t icon);

// Check marks of the loop and low-spec boxes.
void DrawToggles(SurfaceBank& bank, std::uint8_t options);

// The dot over the active block-mode button.
void DrawBlockMode(SurfaceBank& bank, std::int32_t mode);

// Panel, check boxes, tab underline, buttons, track icon, previews and numbers.
void DrawLowerPanel(SurfaceBank& bank, const Song& song, const EditorState& state);
