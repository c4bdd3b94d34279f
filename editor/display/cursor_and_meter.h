// The software cursor with the loop marker being dragged, and the frame meter strips.
#pragma once

#include <cstdint>

#include "editor/display/surface_bank.h"
#include "editor/state/input_state.h"

// The arrow at (cursorX, cursorY), cut at the right and bottom screen edges; while a
// loop marker is dragged (markerDrag 1 start, 2 end) that marker above it, uncut.
void DrawCursor(SurfaceBank& bank, const InputState& input, std::int32_t markerDrag);

enum class MeterPhase { Start, End };

// One strip of the frame meter, opaque, straight onto the visible page at x 0..4.
// The caller draws it only while the A key is held.
void DrawFrameMeter(SurfaceBank& bank, MeterPhase phase);
