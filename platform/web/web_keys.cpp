#include "platform/web/web_keys.h"

#include <array>
#include <cstdint>

namespace {

// The note keys by place: the lower row (Z S X D C V G B H N J M) and the upper row
// (Q 2 W 3 E R 5 T 6 Y 7 U), as on the desktop.
constexpr std::array<std::string_view, kNoteKeyRows> kNoteCodes = {
    "KeyZ", "KeyS", "KeyX",   "KeyD", "KeyC",   "KeyV",   "KeyG",   "KeyB",
    "KeyH", "KeyN", "KeyJ",   "KeyM", "KeyQ",   "Digit2", "KeyW",   "Digit3",
    "KeyE", "KeyR", "Digit5", "KeyT", "Digit6", "KeyY",   "Digit7", "KeyU",
};

int NoteRow(std::string_view code) {
    for (std::size_t row = 0; row < kNoteCodes.size(); ++row) {
        if (kNoteCodes[row] == code) return static_cast<int>(row);
    }
    return -1;
}

// 1..9 for the digit row by place, else 0.
std::uint8_t Digit(std::string_view code) {
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '1' && code[5] <= '9') {
        return static_cast<std::uint8_t>(code[5] - '0');
    }
    return 0;
}

// The named keys by what they are, the letters by what they type (any case).
KeyId KeyOf(std::string_view key) {
    struct Named {
        std::string_view name;
        KeyId id;
    };
    static constexpr std::array<Named, 10> kNamed = {{
        {"ArrowLeft", KeyId::Left},
        {"ArrowRight", KeyId::Right},
        {"ArrowUp", KeyId::Up},
        {"ArrowDown", KeyId::Down},
        {"Escape", KeyId::Escape},
        {" ", KeyId::Space},
        {"Home", KeyId::Home},
        {"Backspace", KeyId::Backspace},
        {"Delete", KeyId::Delete},
        {"F1", KeyId::F1},
    }};
    for (const Named& named : kNamed) {
        if (named.name == key) return named.id;
    }
    if (key.size() != 1) return KeyId::Other;
    switch (key[0] | 0x20) {
        case 'a':
            return KeyId::A;
        case 'p':
            return KeyId::P;
        case 'z':
            return KeyId::Z;
        case 'y':
            return KeyId::Y;
        case 's':
            return KeyId::S;
        case 'e':
            return KeyId::E;
        case 'r':
            return KeyId::R;
        case 'c':
            return KeyId::C;
        case 'x':
            return KeyId::X;
        case 'v':
            return KeyId::V;
        default:
            return KeyId::Other;
    }
}

}  // namespace

std::optional<InputEvent> EditorKeyEvent(const BrowserKey& browser) {
    // The held state is what counts; the keyboard's own repeats add nothing.
    if (browser.repeat) return std::nullopt;
    // Without Ctrl the rows are note keys by place; with it, letters keep their chords.
    const int row = browser.ctrl ? -1 : NoteRow(browser.code);
    const std::uint8_t digit = Digit(browser.code);
    KeyId key = row >= 0 ? KeyId::Note : KeyOf(browser.key);
    if (key == KeyId::Other && digit != 0) key = KeyId::Digit;
    // A press of any other key counts too (it closes the help page); its release means nothing.
    if (key == KeyId::Other && !browser.down) return std::nullopt;
    InputEvent event{browser.down ? EventKind::KeyDown : EventKind::KeyUp, key};
    event.digit = digit;
    if (browser.ctrl) event.modifiers |= kModifierCtrl;
    if (browser.shift) event.modifiers |= kModifierShift;
    if (row >= 0) event.noteRow = static_cast<std::uint8_t>(row);
    return event;
}
