// Small shared tests of the frame handlers: strict rectangle hits and the press bits.
#pragma once

#include <cstdint>

#include "editor/display/sheet_cells.h"
#include "editor/state/input_state.h"

// True when the cursor lies strictly inside the area.
constexpr bool CursorIn(const InputState& input, const HitArea& area) {
    return Hits(area, input.cursorX, input.cursorY);
}

constexpr bool LeftPressed(const InputState& input) {
    return (input.mouseNew & kMouseLeft) != 0;
}
constexpr bool LeftHeld(const InputState& input) {
    return (input.mouseHeld & kMouseLeft) != 0;
}
constexpr bool RightPressed(const InputState& input) {
    return (input.mouseNew & kMouseRight) != 0;
}
constexpr bool RightHeld(const InputState& input) {
    return (input.mouseHeld & kMouseRight) != 0;
}

// Grid column under cursor x, truncated toward zero (negative left of the grid).
constexpr std::int32_t ColumnAtX(std::int32_t x) {
    return (x - kGridLeft) / kStepWidth;
}
// Key (0 lowest, 23 highest) whose row holds y, for y inside the note grid.
constexpr std::int32_t KeyAtY(std::int32_t y) {
    return (kKeyRowsBottom - 1 - y) / kKeyRowHeight;
}
// Pan code (1 lowest row .. 7 top row) whose row holds y, for y inside the pan lane.
constexpr std::int32_t PanAtY(std::int32_t y) {
    return (kPanLaneBottom - 1 - y) / kKeyRowHeight + 1;
}
