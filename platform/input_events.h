// The editor's keyboard, mouse and window events, in 640 x 480 screen coordinates.
#pragma once

#include <cstdint>

enum class EventKind : std::uint8_t { KeyDown, KeyUp, ButtonDown, ButtonUp, Close };
enum class KeyId : std::uint8_t {
    Left,
    Right,
    Up,
    Down,
    A,
    P,
    Escape,
    Other,
    Z,
    Y,
    S,
    Space,
    Home,
    E,
    Backspace,
    Delete,
    R,
    C,
    X,
    V,
    F1,
    Note,   // a note key of the two rows, by position: InputEvent::noteRow says which
    Digit,  // a digit key that is no note key (1, 4, 8, 9): InputEvent::digit says which
};
// Rows a note key plays: the lower row 0..11, the upper row 12..23.
constexpr std::uint8_t kNoteKeyRows = 24;
// Modifier keys held with a key press.
constexpr std::uint8_t kModifierCtrl = 0x01;
constexpr std::uint8_t kModifierShift = 0x02;
enum class ButtonId : std::uint8_t { Right = 0x01, Left = 0x02 };

struct InputEvent {
    EventKind kind;
    KeyId key = KeyId::Other;          // for key events
    ButtonId button = ButtonId::Left;  // for button events
    std::uint8_t modifiers = 0;        // for key events: kModifierCtrl, kModifierShift
    std::uint8_t noteRow = 0;          // for KeyId::Note: 0..kNoteKeyRows-1
    std::int64_t pressNs = 0;          // for key presses: steady clock when pressed; 0 unknown
    std::uint8_t digit = 0;            // for key events: 1..9 for the digit keys above the letters
                                       // (by place, not the number pad), else 0
    // For button events: where the pointer was when it happened (a move sent with the
    // press reaches the program in the same batch, so the press carries its own place).
    std::int32_t x = 0;
    std::int32_t y = 0;
};

class EventSource {
  public:
    virtual ~EventSource() = default;
    // Takes the next waiting event; false when none waits.
    virtual bool PollEvent(InputEvent& event) = 0;
    // The system pointer, clamped to 0..639 x 0..479.
    virtual void PointerPosition(int& x, int& y) = 0;
    virtual void MovePointer(int x, int y) = 0;
    // Drops whatever input arrived meanwhile (after a modal dialog).
    virtual void DiscardPendingInput() = 0;
};
