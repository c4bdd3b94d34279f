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
    ClearBack,     // Backspace
    ClearHere,     // Delete
    ToggleRecord,  // Ctrl+R
    CopySteps,     // Ctrl+C
    CutSteps,      // Ctrl+X
    PasteSteps,    // Ctrl+V
    WavePreset,       // 1..9 on the settings screen
    EnvelopePreset,   // Shift+1..9 on the settings screen
    CopyInstrument,   // Ctrl+Shift+C on the settings screen
    PasteInstrument,  // Ctrl+Shift+V on the settings screen
};
// More chords than this between two frames are dropped.
constexpr std::size_t kMaxKeyCommands = 8;

struct KeyCommands {
    std::array<KeyCommand, kMaxKeyCommands> list{};
    std::array<std::uint8_t, kMaxKeyCommands> preset{};  // 1..9 for WavePreset and EnvelopePreset
    std::uint8_t count = 0;
};

// A note played on the computer keyboard's two rows or on a MIDI keyboard.
struct NotePress {
    bool midi = false;           // key is a MIDI note number; else a row 0..23
    std::uint8_t key = 0;
    std::uint8_t velocity = 0;   // MIDI only
    bool chord = false;          // Shift held: added without moving on
    std::int64_t pressNs = 0;    // steady clock of the press or the event's arrival; 0 unknown
};
// More notes than this between two frames are dropped.
constexpr std::size_t kMaxNotePresses = 32;

struct NotePresses {
    std::array<NotePress, kMaxNotePresses> list{};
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
    NotePresses notesSince;     // notes played since the last UpdateInput
    NotePresses notes;          // this frame's notes
    std::int32_t cursorX = 0;
    std::int32_t cursorY = 0;
    std::int32_t lastPointerX = 0;
    std::int32_t lastPointerY = 0;
};
