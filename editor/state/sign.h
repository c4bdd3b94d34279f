// The short sign shown over the screen for about a second ("UNDO NOTE", "SAVED"): what
// it says and since when. Its drawing is the display's (editor/display/sign.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::uint32_t kSignShownMs = 1000;
constexpr std::size_t kSignTextCapacity = 20;

struct Sign {
    std::array<char, kSignTextCapacity + 1> text{};  // zero-terminated
    std::uint32_t shownAtMs = 0;
    bool active = false;
};
