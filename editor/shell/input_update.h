// Turning platform input events into the held words, and the held words into the
// per-frame words of new presses and arrow auto-repeat.
#pragma once

#include "editor/state/input_state.h"
#include "platform/input_events.h"

// Frames an arrow waits after its first frame before it repeats on every frame.
constexpr std::uint32_t kRepeatDelayFrames = 45;

enum class EventEffect { None, Close };

// The window procedure's part: sets or clears the bit of one of the six keys or two
// buttons, queues button presses (with their places) and chords in their order, and
// reports Escape and the window's close as a request to close: at once when nothing
// waits, else queued behind the presses and chords before it (closeRequested).
EventEffect RecordInputEvent(InputState& input, const InputEvent& event);

// A note key or a MIDI note-on, for the next UpdateInput (dropped past kMaxNotePresses).
void RecordNotePress(InputState& input, const NotePress& note);

// Once per frame: keysNew, mouseNew, keysRepeat, the shared arrow repeat delay, and the
// frame's share of the queue: the chords before the next press, then that press, with
// the cursor moved to where it happened. A press released again before this call still
// counts as new (the held words show it up), and presses that came together each get a
// frame of their own, in order, so none is lost or lands at another press's place.
void UpdateInput(InputState& input);
