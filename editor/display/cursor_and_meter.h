// The software cursor with the loop marker being dragged, and the frame meter strips.
#pragma once

#include <cstdint>

#include "editor/display/surface_bank.h"
#include "editor/state/editor_state.h"
#include "editor/state/input_state.h"

// The arrow at (cursorX, cursorY), cut at the right and bottom screen edges; while a
// loop marker is dragged that marker above it, uncut.
void DrawCursor(SurfaceBank& bank, const InputState& input, MarkerDrag markerDrag);

// The frame meter at x 0..4 of the back page, shown with the next presented page (the
// caller draws it only while the A key is held): the start strip's colour over the top
// `workRows` rows, the end strip's colour over the rest.
void DrawFrameMeter(SurfaceBank& bank, std::int32_t workRows);

// Rows of the 480 that the frame's work takes: its share of the frame period (the time
// from the previous frame's start to this one's). Without a period, all or nothing.
std::int32_t MeterWorkRows(std::uint32_t workMs, std::uint32_t periodMs);
