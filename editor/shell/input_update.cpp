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

// The command a key press gives with its modifiers, if any.
bool CommandOf(const InputEvent& event, KeyCommand& command) {
    const bool ctrl = (event.modifiers & kModifierCtrl) != 0;
    const bool shift = (event.modifiers & kModifierShift) != 0;
    switch (event.key) {
        case KeyId::Z:
            command = shift ? KeyCommand::Redo : KeyCommand::Undo;
            return ctrl;
        case KeyId::Y:
            command = KeyCommand::Redo;
            return ctrl;
        case KeyId::S:
            command = KeyCommand::Save;
            return ctrl;
        case KeyId::E:
            command = KeyCommand::ExportLoop;
            return ctrl;
        case KeyId::Space:
            command = KeyCommand::PlayStop;
            return !ctrl;
        case KeyId::Home:
            command = KeyCommand::Rewind;
            return !ctrl;
        case KeyId::F1:
            command = KeyCommand::Help;
            return true;
        default:
            return false;
    }
}

}  // namespace

EventEffect RecordInputEvent(InputState& input, const InputEvent& event) {
    switch (event.kind) {
        case EventKind::Close:
            return EventEffect::Close;
        case EventKind::KeyDown: {
            input.keyPressedSince = true;
            if (event.key == KeyId::Escape && !input.overlayShown) return EventEffect::Close;
            KeyCommand command{};
            if (CommandOf(event, command) && input.commandsSince.count < kMaxKeyCommands) {
                input.commandsSince.list[input.commandsSince.count++] = command;
            }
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

    input.commands = input.commandsSince;
    input.commandsSince.count = 0;
    input.keyNew = input.keyPressedSince;
    input.keyPressedSince = false;
}
