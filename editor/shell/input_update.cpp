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
        case KeyId::Backspace:
            command = KeyCommand::ClearBack;
            return !ctrl;
        case KeyId::Delete:
            command = KeyCommand::ClearHere;
            return !ctrl;
        case KeyId::R:
            command = KeyCommand::ToggleRecord;
            return ctrl;
        case KeyId::C:
            command = shift ? KeyCommand::CopyInstrument : KeyCommand::CopySteps;
            return ctrl;
        case KeyId::X:
            command = KeyCommand::CutSteps;
            return ctrl && !shift;
        case KeyId::V:
            command = shift ? KeyCommand::PasteInstrument : KeyCommand::PasteSteps;
            return ctrl;
        case KeyId::Note:  // 2, 3, 5, 6 and 7 are note keys too
        case KeyId::Digit:
            command = shift ? KeyCommand::EnvelopePreset : KeyCommand::WavePreset;
            return !ctrl && event.digit >= 1 && event.digit <= 9;
        default:
            return false;
    }
}

}  // namespace

void RecordNotePress(InputState& input, const NotePress& note) {
    if (input.notesSince.count < kMaxNotePresses) input.notesSince.list[input.notesSince.count++] = note;
}

EventEffect RecordInputEvent(InputState& input, const InputEvent& event) {
    switch (event.kind) {
        case EventKind::Close:
            return EventEffect::Close;
        case EventKind::KeyDown: {
            if (event.key == KeyId::Escape) return EventEffect::Close;
            if (event.key == KeyId::Note) {
                if ((event.modifiers & kModifierCtrl) == 0 && event.noteRow < kNoteKeyRows) {
                    NotePress note;
                    note.key = event.noteRow;
                    note.chord = (event.modifiers & kModifierShift) != 0;
                    note.pressNs = event.pressNs;
                    RecordNotePress(input, note);
                }
                // A digit among the note keys also picks a preset (on the settings screen,
                // where note keys do nothing).
                if (event.digit == 0) return EventEffect::None;
            }
            KeyCommand command{};
            if (CommandOf(event, command) && input.commandsSince.count < kMaxKeyCommands) {
                input.commandsSince.preset[input.commandsSince.count] = event.digit;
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
    input.notes = input.notesSince;
    input.notesSince.count = 0;
}
