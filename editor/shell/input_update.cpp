// Held, new and repeated input words.
#include "editor/shell/input_update.h"

namespace {
// Only the six tracked keys have a bit. Every other key gives 0, so its KeyDown and KeyUp leave
// keysHeld and keysPressedSince unchanged.
std::uint32_t KeyBit(KeyId key) {
    switch (key) {
        case KeyId::Left:
            return kKeyLeft;
        case KeyId::Right:
            return kKeyRight;
        case KeyId::Up:
            return kKeyUp;
        case KeyId::Down:
            return kKeyDown;
        case KeyId::A:
            return kKeyA;
        case KeyId::P:
            return kKeyP;
        default:
            return 0;
    }
}

// The command a key press gives with its modifiers, if any.
bool CommandOf(const InputEvent& event, KeyCommand& command) {
    // The command is written before the modifier test, so it may be set even when false is
    // returned. RecordInputEvent queues it only on true. Ctrl chords require Ctrl, plain keys
    // refuse it, and F1 ignores modifiers.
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
            // Ctrl+Shift+X is refused, while C and V with Ctrl+Shift pick the instrument commands.
            return ctrl && !shift;
        case KeyId::V:
            command = shift ? KeyCommand::PasteInstrument : KeyCommand::PasteSteps;
            return ctrl;
        case KeyId::Note:  // 2, 3, 5, 6 and 7 are note keys too
        case KeyId::Digit:
            command = shift ? KeyCommand::EnvelopePreset : KeyCommand::WavePreset;
            // Digit 0, a digit above 9, or Ctrl gives no preset. Shift chooses the envelope preset
            // over the wave preset.
            return !ctrl && event.digit >= 1 && event.digit <= 9;
        case KeyId::F1:
            command = KeyCommand::Help;
            return true;
        default:
            return false;
    }
}

// Fills the slot count places after head, wrapping round. With 8 slots, head 6 and count 3, the
// item goes to slot 1. A full queue keeps its contents and returns false.
bool Push(PendingInputQueue& queue, const PendingInput& item) {
    if (queue.count == queue.items.size()) return false;
    queue.items[(queue.head + queue.count++) % queue.items.size()] = item;
    return true;
}

const PendingInput& Front(const PendingInputQueue& queue) {
    // Callers check count before reading the front.
    return queue.items[queue.head];
}

void PopFront(PendingInputQueue& queue) {
    // Wraps head round and shrinks count. It is only called when count is above zero.
    queue.head = (queue.head + 1) % queue.items.size();
    --queue.count;
}

// Escape or the window's close: at once when nothing waits before it, else in its turn.
EventEffect RequestClose(InputState& input) {
    if (input.pending.count == 0) return EventEffect::Close;
    PendingInput close;
    close.kind = PendingInput::Kind::Close;
    // If the queue is full the close would be lost, so it takes effect at once instead.
    if (!Push(input.pending, close)) return EventEffect::Close;
    return EventEffect::None;
}

// The cursor moves to a press's place by the pointer's motion, as FollowPointer moves it.
void MoveCursorTo(InputState& input, std::int32_t x, std::int32_t y) {
    // The cursor keeps its offset from the pointer. With cursor 100, last pointer 90 and a press
    // at 95, the cursor becomes 105.
    input.cursorX += x - input.lastPointerX;
    input.cursorY += y - input.lastPointerY;
    input.lastPointerX = x;
    input.lastPointerY = y;
}

// This frame's chords and at most one press: the chords that came before the first
// waiting press, then that press, its button new and the cursor where it happened.
std::uint32_t TakePending(InputState& input) {
    // The command list is rebuilt every frame. Chords not taken now stay queued for a later frame.
    input.commands.count = 0;
    PendingInputQueue& queue = input.pending;
    while (queue.count > 0) {
        const PendingInput item = Front(queue);
        switch (item.kind) {
            case PendingInput::Kind::Command:
                // When the list is full, the loop stops without popping. The chord stays first for
                // the next frame, and this frame has no press.
                if (input.commands.count == kMaxKeyCommands) return 0;
                input.commands.preset[input.commands.count] = item.preset;
                input.commands.list[input.commands.count++] = item.command;
                PopFront(queue);
                break;
            case PendingInput::Kind::Press:
                // The press becomes mouseNew, and everything behind it waits, so two presses never
                // share a frame or a place.
                PopFront(queue);
                MoveCursorTo(input, item.x, item.y);
                return item.button;
            case PendingInput::Kind::Close:
                // Only once every press and chord before it has had its frame.
                if (input.commands.count == 0) {
                    PopFront(queue);
                    input.closeRequested = true;
                }
                // When chords came first, they take this frame and the close stays queued, so
                // closeRequested is set on a later UpdateInput.
                return 0;
        }
    }
    return 0;
}

}  // namespace

void RecordNotePress(InputState& input, const NotePress& note) {
    // Presses past kMaxNotePresses in one frame are dropped silently.
    if (input.notesSince.count < kMaxNotePresses)
        input.notesSince.list[input.notesSince.count++] = note;
}

// Returns Close only through RequestClose; every other event gives None.
EventEffect RecordInputEvent(InputState& input, const InputEvent& event) {
    switch (event.kind) {
        case EventKind::Close:
            return RequestClose(input);
        case EventKind::KeyDown: {
            // Set for every key down, including Escape and untracked keys, and turned into keyNew
            // for one frame.
            input.keyPressedSince = true;
            // While an overlay is shown, Escape falls through. CommandOf and KeyBit give it
            // nothing, so it only sets keyPressedSince.
            if (event.key == KeyId::Escape && !input.overlayShown) return RequestClose(input);
            if (event.key == KeyId::Note) {
                // With Ctrl, or with a row of kNoteKeyRows or more, no note is recorded, though a
                // Ctrl digit still reaches CommandOf.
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
            // The digit travels with the chord so that TakePending can store the preset beside the
            // command. A full queue drops the chord.
            PendingInput chord;
            chord.preset = event.digit;
            if (CommandOf(event, chord.command)) Push(input.pending, chord);
            const std::uint32_t bit = KeyBit(event.key);
            input.keysPressedSince |= bit & ~input.keysHeld;  // a repeat of a held key is no press
            input.keysHeld |= bit;
            return EventEffect::None;
        }
        case EventKind::KeyUp:
            // Release leaves keysPressedSince alone, so a key tapped within one frame still counts
            // as new.
            input.keysHeld &= ~KeyBit(event.key);
            return EventEffect::None;
        case EventKind::ButtonDown: {
            // Only the two button bits count; any other bits of the button id are masked off.
            const auto bit = static_cast<std::uint32_t>(event.button) & (kMouseLeft | kMouseRight);
            // A press of a button already held is no new press.
            if ((bit & ~input.mouseHeld) != 0) {
                PendingInput press;
                press.kind = PendingInput::Kind::Press;
                press.button = bit;
                press.x = event.x;
                press.y = event.y;
                // If the queue is full the press is lost, but the button is still marked held.
                Push(input.pending, press);
            }
            input.mouseHeld |= bit;
            return EventEffect::None;
        }
        case EventKind::ButtonUp:
            // Release does not touch the queue, so a press released before the frame still arrives
            // as mouseNew.
            input.mouseHeld &=
                ~(static_cast<std::uint32_t>(event.button) & (kMouseLeft | kMouseRight));
            return EventEffect::None;
    }
    return EventEffect::None;
}

void UpdateInput(InputState& input) {
    // A key pressed and released between frames has no held bit, but keysPressedSince still makes
    // it new.
    input.keysNew = (input.keysHeld & ~input.keysBefore) | input.keysPressedSince;
    input.keysBefore = input.keysHeld;
    input.keysPressedSince = 0;

    input.keysRepeat = 0;
    // The delay is shared by all arrows and counts down one per frame while any arrow is held.
    // After an idle frame sets 45, the press frame leaves 44, so 44 frames pass in silence before
    // repeating starts.
    if ((input.keysHeld & kKeyArrows) != 0) {
        if (input.repeatDelay > 0) {
            --input.repeatDelay;
        } else {
            // The repeat carries every held key, A and P included, not just the arrows.
            input.keysRepeat = input.keysHeld;
        }
    } else {
        input.repeatDelay = kRepeatDelayFrames;
    }
    // New presses are always in keysRepeat, so a fresh key acts on its first frame.
    input.keysRepeat |= input.keysNew;

    // mouseNew comes from the queue, not from comparing held words; mouseBefore only records this
    // frame's held buttons.
    input.mouseNew = TakePending(input);
    input.mouseBefore = input.mouseHeld;

    // The frame's notes are copied out and the collector reset, so each note appears in exactly
    // one frame.
    input.notes = input.notesSince;
    input.notesSince.count = 0;
    input.keyNew = input.keyPressedSince;
    input.keyPressedSince = false;
}
