// Keys, mouse buttons and the software cursor, as the frame handlers read them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::uint32_t kKeyLeft = 0x01;
constexpr std::uint32_t kKeyRight = 0x02;
constexpr std::uint32_t kKeyUp = 0x04;
constexpr std::uint32_t kKeyDown = 0x08;
constexpr std::uint32_t kKeyArrows = 0x0F;
constexpr std::uint32_t kKeyA = 0x20;
constexpr std::uint32_t kKeyP = 0x40;
// Commands given with a key chord, taken in the order pressed.
enum class KeyCommand : std::uint8_t {
    Undo,      // Ctrl+Z
    Redo,      // Ctrl+Y, Ctrl+Shift+Z
    Save,      // Ctrl+S
    ExportLoop,  // Ctrl+E
    PlayStop,  // Space
    Rewind,    // Home
};
// A frame takes at most this many chords; later ones wait for the next frame.
constexpr std::size_t kMaxKeyCommands = 8;

struct KeyCommands {
    std::array<KeyCommand, kMaxKeyCommands> list{};
    std::uint8_t count = 0;
};

constexpr std::uint32_t kMouseRight = 0x01;
constexpr std::uint32_t kMouseLeft = 0x02;

// A chord, a button press at the pointer position it happened at, or a close, waiting
// for the frame that takes it: presses and chords act in the order they came.
struct PendingInput {
    enum class Kind : std::uint8_t { Command, Press, Close };
    Kind kind = Kind::Command;
    KeyCommand command{};
    std::uint32_t button = 0;  // kMouseLeft or kMouseRight, for a press
    std::int32_t x = 0;        // the pointer at the press, screen coordinates
    std::int32_t y = 0;
};
// Presses and chords not yet taken; more than this many waiting are dropped.
constexpr std::size_t kMaxPendingInput = 256;

struct PendingInputQueue {
    std::array<PendingInput, kMaxPendingInput> items{};
    std::size_t head = 0;   // index of the oldest
    std::size_t count = 0;
};

struct InputState {
    std::uint32_t keysHeld = 0;
    std::uint32_t mouseHeld = 0;
    std::uint32_t keysBefore = 0;
    std::uint32_t mouseBefore = 0;
    std::uint32_t keysNew = 0;
    std::uint32_t mouseNew = 0;
    std::uint32_t keysRepeat = 0;
    std::uint32_t repeatDelay = 0;
    // Key presses seen since the last UpdateInput, so a tap released before it still counts.
    std::uint32_t keysPressedSince = 0;
    PendingInputQueue pending;  // presses and chords in their order, taken a press a frame
    KeyCommands commands;       // this frame's chords
    bool closeRequested = false;  // a close reached its turn after the presses before it
    std::int32_t cursorX = 0;
    std::int32_t cursorY = 0;
    std::int32_t lastPointerX = 0;
    std::int32_t lastPointerY = 0;
};
