// Cursor and frame meter drawing.
#include "editor/display/cursor_and_meter.h"

#include <algorithm>

#include "editor/display/sheet_cells.h"

void DrawCursor(SurfaceBank& bank, const InputState& input, MarkerDrag markerDrag) {
    const std::int32_t x = input.cursorX;
    const std::int32_t y = input.cursorY;
    // Copies never clip, so the arrow is shortened here to stay on the screen.
    Cell arrow = kCursorArrowCell;
    // The kept width is kScreenWidth - x. With a 640 px screen and a 16 px arrow, x 630 keeps 10
    // columns and x 624 still keeps all 16.
    if (x > kScreenWidth - CellWidth(arrow)) arrow.right = kScreenWidth - x;
    if (y > kScreenHeight - CellHeight(arrow)) arrow.bottom = kScreenHeight - y;
    // When x or y is at or past the screen edge, the trimmed cell is empty and no copy is made.
    if (arrow.right > arrow.left && arrow.bottom > arrow.top) {
        bank.BlitToBack(x, y, arrow, kSurfaceCursor);
    }
    // The marker goes 5 px left of and 15 px above the cursor and is not trimmed. Any other drag
    // value draws no marker.
    if (markerDrag == kLoopStartHeld) {
        bank.BlitToBack(x - 5, y - 15, kLoopStartMarkerCell, kSurfaceCursor);
    } else if (markerDrag == kLoopEndHeld) {
        bank.BlitToBack(x - 5, y - 15, kLoopEndMarkerCell, kSurfaceCursor);
    }
}

void DrawFrameMeter(SurfaceBank& bank, std::int32_t workRows) {
    // Out-of-range values are clamped, so -5 draws only the end strip and 600 draws only the start
    // strip.
    const std::int32_t rows = std::clamp(workRows, 0, CellHeight(kMeterStartCell));
    if (rows > 0) {
        Cell start = kMeterStartCell;
        start.bottom = start.top + rows;
        bank.BlitToBack(0, 0, start, kSurfaceMeter);
    }
    if (rows < CellHeight(kMeterEndCell)) {
        Cell end = kMeterEndCell;
        // Moving the end cell's top down by `rows` makes its copy fill exactly the rows under the
        // start strip.
        end.top += rows;
        bank.BlitToBack(0, rows, end, kSurfaceMeter);
    }
}

std::int32_t MeterWorkRows(std::uint32_t workMs, std::uint32_t periodMs) {
    const std::int32_t strip = CellHeight(kMeterStartCell);
    if (periodMs == 0) return workMs > 0 ? strip : 0;
    // The product is taken in 64 bits because 0xFFFFFFFF times 480 overflows 32 bits. For example,
    // 8 of 16 ms gives 8 * 480 / 16 = 240 rows.
    const std::uint64_t rows = std::uint64_t{workMs} * static_cast<std::uint64_t>(strip) / periodMs;
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(rows, static_cast<std::uint64_t>(strip)));
}
