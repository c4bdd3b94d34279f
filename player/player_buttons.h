// The player window's four picture buttons and their hit ranges in client coordinates.
#pragma once

#include <cstdint>

enum class PlayerButton { None, Rewind, Play, Stop, Open };

// The picture's paint origin in the client area and the client size that holds it
// with the same light-grey margin on the right and at the bottom.
constexpr int kTitleLeft = 2;
constexpr int kTitleTop = 2;
constexpr int kTitleWidth = 192;
constexpr int kTitleHeight = 80;
constexpr int kClientWidth = kTitleLeft + kTitleWidth + 2;   // 196
constexpr int kClientHeight = kTitleTop + kTitleHeight + 2;  // 84

// The face under a left press. Coordinates are taken as unsigned 16-bit values, so a
// negative one lands far right or far below and hits nothing. Each range is a face
// without its light top row and left column: x 3-49, 51-97, 99-145, 147-193; y 51-81.
PlayerButton HitPlayerButton(std::uint16_t x, std::uint16_t y);
