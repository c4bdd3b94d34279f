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
    Help,      // F1
};
// More chords than this between two frames are dropped.
constexpr std::size_t kMaxKeyCommands = 8;

struct KeyCommands {
    std::array<KeyCommand, kMaxKeyCommands> list{};
    std::uint8_t count = 0;
};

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
    KeyCommands commandsSince;  // chords pressed since the last UpdateInput
    KeyCommands commands;       // this frame's chords
    bool keyPressedSince = false;  // any key at all since the last UpdateInput
    bool keyNew = false;           // any key at all this frame
    bool overlayShown = false;     // the help page is up: Escape closes it, not the editor
    std::int32_t cursorX = 0;
    std::int32_t cursorY = 0;
    std::int32_t lastPointerX = 0;
    std::int32_t lastPointerY = 0;
};
