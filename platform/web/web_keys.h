// A browser's key event as the editor's: the desktop's rules, from a KeyboardEvent's
// `code` (the key's place: note rows and digits) and `key` (what it types: the letter
// commands).
#pragma once

#include <optional>
#include <string_view>

#include "platform/input_events.h"

struct BrowserKey {
    std::string_view code;  // KeyboardEvent.code, e.g. "KeyZ", "Digit2", "ArrowLeft"
    std::string_view key;   // KeyboardEvent.key, e.g. "z", "Z", "Escape"
    bool down = false;
    bool ctrl = false;  // Ctrl (or Command on a Mac) held
    bool shift = false;
    bool repeat = false;  // the keyboard's own repeat
};

// The editor's event for this key, or none when it means nothing to the editor (a
// repeat, or the release of a key the editor does not know).
std::optional<InputEvent> EditorKeyEvent(const BrowserKey& browser);
