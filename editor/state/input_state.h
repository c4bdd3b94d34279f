// Keys, mouse buttons and the software cursor, as the frame handlers read them.
#pragma once

#include <cstdint>

constexpr std::uint32_t kKeyLeft = 0x01;
constexpr std::uint32_t kKeyRight = 0x02;
constexpr std::uint32_t kKeyUp = 0x04;
constexpr std::uint32_t kKeyDown = 0x08;
constexpr std::uint32_t kKeyArrows = 0x0F;
constexpr std::uint32_t kKeyA = 0x20;
constexpr std::uint32_t kKeyP = 0x40;
constexpr std::uint32_t kMouseRight = 0x01;
constexpr std::uint32_t kMouseLeft = 0x02;

struct InputState {
    std::uint32_t keysHeld = 0;
    std::uint32_t mouseHeld = 0;
    std::uint32_t keysBefore = 0;
    std::uint32_t mouseBefore = 0;
    std::uint32_t keysNew = 0;
    std::uint32_t mouseNew = 0;
    std::uint32_t keysRepeat = 0;
    std::uint32_t repeatDelay = 0;
    // Presses seen since the last UpdateInput, so a press released before it still counts.
    std::uint32_t keysPressedSince = 0;
    std::uint32_t mousePressedSince = 0;
    std::int32_t cursorX = 0;
    std::int32_t cursorY = 0;
    std::int32_t lastPointerX = 0;
    std::int32_t lastPointerY = 0;
};
