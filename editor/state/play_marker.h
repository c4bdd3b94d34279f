// The play marker on the ruler: the cell it is drawn from and where the drawing put it
// last. The display writes it; the play position itself is the sound's PlayCursor.
#pragma once

#include <cstdint>

struct PlayMarker {
    std::int32_t markerRect[4] = {68, 16, 80, 32};  // left, top, right, bottom in the cursor sheet
    std::int32_t markerX = 0;
    std::int32_t markerY = 0;
};
