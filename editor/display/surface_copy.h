// Rectangle copies between 8-bit index buffers. They never clip: the whole cell is
// copied, or nothing when any part of it falls outside the source or the target.
#pragma once

#include <cstdint>

#include "editor/display/cell.h"

// A view of an 8-bit buffer of width x height indices, rows packed without padding.
struct IndexBuffer {
    std::uint8_t* pixels;
    int width;
    int height;
};

// True when `cell` lies wholly inside a width x height buffer and is not empty.
bool CellInside(const Cell& cell, int width, int height);

// Copies `cell` of `source` to (x, y) of `target`. `keyed`: source index 0 leaves the
// target unchanged. Returns whether anything was drawn. Source and target may be the
// same buffer; the copy then reads the cell as it was before.
bool CopyCell(const IndexBuffer& source, const Cell& cell, const IndexBuffer& target, int x, int y,
              bool keyed);
