// Turning platform input events into the held words, and the held words into the
// per-frame words of new presses and arrow auto-repeat.
#pragma once

#include "editor/state/input_state.h"
#include "platform/input_events.h"

// Frames an arrow waits after its first frame before it repeats on every frame.
constexpr std::uint32_t kRepeatDelayFrames = 45;

enum class EventEffect { None, Close };

// The window procedure's part: sets or clears the bit of one of the six keys or two
// buttons (noting a press since the last UpdateInput), and reports Escape and the
// window's close as a request to close.
EventEffect RecordInputEvent(InputState& input, const InputEvent& event);

// A note key or a MIDI note-on, for the next UpdateInput (dropped past kMaxNotePresses).
void RecordNotePress(InputState& input, const NotePress& note);

// Once per frame: keysNew, mouseNew, keysRepeat and the shared arrow repeat delay.
// A press that was released again before this call still counts as new, so a quick
// click or tap between two frames is not lost; the held words show it up.
void UpdateInput(InputState& input);
