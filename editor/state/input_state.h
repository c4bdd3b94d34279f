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
    Undo,             // Ctrl+Z
    Redo,             // Ctrl+Y, Ctrl+Shift+Z
    Save,             // Ctrl+S
    ExportLoop,       // Ctrl+E
    PlayStop,         // Space
    Rewind,           // Home
    ClearBack,        // Backspace
    ClearHere,        // Delete
    ToggleRecord,     // Ctrl+R
    CopySteps,        // Ctrl+C
    CutSteps,         // Ctrl+X
    PasteSteps,       // Ctrl+V
    WavePreset,       // 1..9 on the settings screen
    EnvelopePreset,   // Shift+1..9 on the settings screen
    CopyInstrument,   // Ctrl+Shift+C on the settings screen
    PasteInstrument,  // Ctrl+Shift+V on the settings screen
    Help,             // F1
};
// A frame takes at most this many chords; later ones wait for the next frame.
constexpr std::size_t kMaxKeyCommands = 8;

struct KeyCommands {
    std::array<KeyCommand, kMaxKeyCommands> list{};
    std::array<std::uint8_t, kMaxKeyCommands> preset{};  // 1..9 for WavePreset and EnvelopePreset
    std::uint8_t count = 0;
};

// A note played on the computer keyboard's two rows or on a MIDI keyboard.
struct NotePress {
    bool midi = false;  // key is a MIDI note number; else a row 0..23
    std::uint8_t key = 0;
    std::uint8_t velocity = 0;  // MIDI only
    bool chord = false;         // Shift held: added without moving on
    std::int64_t pressNs = 0;   // steady clock of the press or the event's arrival; 0 unknown
};
// More notes than this between two frames are dropped.
constexpr std::size_t kMaxNotePresses = 32;

struct NotePresses {
    std::array<NotePress, kMaxNotePresses> list{};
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
    std::uint8_t preset = 0;   // 1..9 for WavePreset and EnvelopePreset
    std::uint32_t button = 0;  // kMouseLeft or kMouseRight, for a press
    std::int32_t x = 0;        // the pointer at the press, screen coordinates
    std::int32_t y = 0;
};
// Presses and chords not yet taken; more than this many waiting are dropped.
constexpr std::size_t kMaxPendingInput = 256;

struct PendingInputQueue {
    std::array<PendingInput, kMaxPendingInput> items{};
    std::size_t head = 0;  // index of the oldest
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
    PendingInputQueue pending;     // presses and chords in their order, taken a press a frame
    KeyCommands commands;          // this frame's chords
    NotePresses notesSince;        // notes played since the last UpdateInput
    NotePresses notes;             // this frame's notes
    bool closeRequested = false;   // a close reached its turn after the presses before it
    bool keyPressedSince = false;  // any key at all since the last UpdateInput
    bool keyNew = false;           // any key at all this frame
    bool overlayShown = false;     // the help page is up: Escape closes it, not the editor
    std::int32_t cursorX = 0;
    std::int32_t cursorY = 0;
    std::int32_t lastPointerX = 0;
    std::int32_t lastPointerY = 0;
};
