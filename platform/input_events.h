// The editor's keyboard, mouse and window events, in 640 x 480 screen coordinates.
#pragma once

#include <cstdint>

enum class EventKind : std::uint8_t { KeyDown, KeyUp, ButtonDown, ButtonUp, Close };
enum class KeyId : std::uint8_t { Left, Right, Up, Down, A, P, Escape, Other, Z, Y, S, Space, Home, E, F1 };
// Modifier keys held with a key press.
constexpr std::uint8_t kModifierCtrl = 0x01;
constexpr std::uint8_t kModifierShift = 0x02;
enum class ButtonId : std::uint8_t { Right = 0x01, Left = 0x02 };

struct InputEvent {
    EventKind kind;
    KeyId key = KeyId::Other;          // for key events
    ButtonId button = ButtonId::Left;  // for button events
    std::uint8_t modifiers = 0;        // for key events: kModifierCtrl, kModifierShift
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
