// Small shared tests of the frame handlers: strict rectangle hits and the press bits.
#pragma once

#include <cstdint>

#include "editor/state/input_state.h"

// True when (x, y) lies strictly inside the four bounds.
constexpr bool InsideStrict(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top,
                            std::int32_t right, std::int32_t bottom) {
    return left < x && x < right && top < y && y < bottom;
}

constexpr bool LeftPressed(const InputState& input) { return (input.mouseNew & kMouseLeft) != 0; }
constexpr bool LeftHeld(const InputState& input) { return (input.mouseHeld & kMouseLeft) != 0; }
constexpr bool RightPressed(const InputState& input) { return (input.mouseNew & kMouseRight) != 0; }
constexpr bool RightHeld(const InputState& input) { return (input.mouseHeld & kMouseRight) != 0; }

// Grid column under cursor x, truncated toward zero (negative left of the grid).
constexpr std::int32_t ColumnAtX(std::int32_t x) { return (x - 44) / 12; }
