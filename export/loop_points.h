// A loop region of an audio file, as its loop chunk or comments mark it.
#pragma once

#include <cstdint>

// A loop region in frames of the file's own rate.
struct LoopPoints {
    std::uint64_t start;
    std::uint64_t length;
};
