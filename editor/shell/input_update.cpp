// Held, new and repeated input words.
#include "editor/shell/input_update.h"

namespace {
std::uint32_t KeyBit(KeyId key) {
    switch (key) {
        case KeyId::Left: return kKeyLeft;
        case KeyId::Right: return kKeyRight;
        case KeyId::Up: return kKeyUp;
        case KeyId::Down: return kKeyDown;
        case KeyId::A: return kKeyA;
        case KeyId::P: return kKeyP;
        default: return 0;
    }
}
}  // namespace

EventEffect RecordInputEvent(InputState& input, const InputEvent& event) {
    switch (event.kind) {
        case EventKind::Close:
            return EventEffect::Close;
        case EventKind::KeyDown: {
            if (event.key == KeyId::Escape) return EventEffect::Close;
            const std::uint32_t bit = KeyBit(event.key);
            input.keysPressedSince |= bit & ~input.keysHeld;  // a repeat of a held key is no press
            input.keysHeld |= bit;
            return EventEffect::None;
        }
        case EventKind::KeyUp:
            input.keysHeld &= ~KeyBit(event.key);
            return EventEffect::None;
        case EventKind::ButtonDown: {
            const auto bit = static_cast<std::uint32_t>(event.button) & (kMouseLeft | kMouseRight);
            input.mousePressedSince |= bit & ~input.mouseHeld;
            input.mouseHeld |= bit;
            return EventEffect::None;
        }
        case EventKind::ButtonUp:
            input.mouseHeld &= ~(static_cast<std::uint32_t>(event.button) & (kMouseLeft | kMouseRight));
            return EventEffect::None;
    }
    return EventEffect::None;
}

void UpdateInput(InputState& input) {
    input.keysNew = (input.keysHeld & ~input.keysBefore) | input.keysPressedSince;
    input.keysBefore = input.keysHeld;
    input.keysPressedSince = 0;

    input.keysRepeat = 0;
    if ((input.keysHeld & kKeyArrows) != 0) {
        if (input.repeatDelay > 0) {
            --input.repeatDelay;
        } else {
            input.keysRepeat = input.keysHeld;
        }
    } else {
        input.repeatDelay = kRepeatDelayFrames;
    }
    input.keysRepeat |= input.keysNew;

    input.mouseNew = (input.mouseHeld & ~input.mouseBefore) | input.mousePressedSince;
    input.mouseBefore = input.mouseHeld;
    input.mousePressedSince = 0;
}
