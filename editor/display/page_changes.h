// What differs between two pages: the smallest rectangle that holds every changed pixel.
#pragma once

#include <cstdint>

#include "platform/display_out.h"

// Empty when the pages are identical. Both pages are width x height indices, row by row.
PageRect ChangedRect(const std::uint8_t* before, const std::uint8_t* after, int width, int height);
