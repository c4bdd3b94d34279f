// The play position, with the play marker's drawing fields in front of it.
#pragma once

#include <cstdint>

struct PlayCursor {
    std::int32_t markerRect[4] = {68, 16, 80, 32};  // play-marker cell of the cursor sheet
    std::int32_t markerX = 0;
    std::int32_t markerY = 0;
    std::int32_t position = 0;        // step played last; -1 before the first step
};
