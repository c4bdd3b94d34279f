// Cursor and frame meter drawing.
#include "editor/display/cursor_and_meter.h"

#include "editor/display/sheet_cells.h"

void DrawCursor(SurfaceBank& bank, const InputState& input, std::int32_t markerDrag) {
    const std::int32_t x = input.cursorX;
    const std::int32_t y = input.cursorY;
    // Copies never clip, so the arrow is shortened here to stay on the screen.
    Cell arrow = kCursorArrowCell;
    if (x > kScreenWidth - CellWidth(arrow)) arrow.right = kScreenWidth - x;
    if (y > kScreenHeight - CellHeight(arrow)) arrow.bottom = kScreenHeight - y;
    if (arrow.right > arrow.left && arrow.bottom > arrow.top) {
        bank.BlitToBack(x, y, arrow, kSurfaceCursor);
    }
    if (markerDrag == 1) {
        bank.BlitToBack(x - 5, y - 15, kLoopStartMarkerCell, kSurfaceCursor);
    } else if (markerDrag == 2) {
        bank.BlitToBack(x - 5, y - 15, kLoopEndMarkerCell, kSurfaceCursor);
    }
}

void DrawFrameMeter(SurfaceBank& bank, MeterPhase phase) {
    bank.BlitToFront(0, 0, phase == MeterPhase::Start ? kMeterStartCell : kMeterEndCell,
                     kSurfaceMeter);
}
