// The play position.
#pragma once

#include <cstdint>

struct PlayCursor {
    std::int32_t position = 0;  // step played last; -1 before the first step
};
