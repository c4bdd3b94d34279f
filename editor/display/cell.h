// A rectangle of a surface, the unit every picture copy works in.
#pragma once

#include <cstdint>

// Left, top, right, bottom in px; right and bottom exclusive.
struct Cell {
    std::int32_t left, top, right, bottom;
};

constexpr std::int32_t CellWidth(const Cell& c) {
    return c.right - c.left;
}
constexpr std::int32_t CellHeight(const Cell& c) {
    return c.bottom - c.top;
}
constexpr bool operator==(const Cell& a, const Cell& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
