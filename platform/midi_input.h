// Notes from MIDI keyboards: the note-ons that arrived since the last poll, each with
// the steady clock of its arrival. Another thread may deliver them; polling is the
// frame loop's side.
#pragma once

#include <cstdint>

struct MidiNoteOn {
    std::uint8_t note = 0;       // 0..127
    std::uint8_t velocity = 0;   // 1..127 (a note-on of velocity 0 is a note-off, not delivered)
    std::int64_t arrivalNs = 0;  // steady clock when the event reached the program
};

class MidiInput {
  public:
    virtual ~MidiInput() = default;
    // Takes the oldest waiting note-on; false when none waits.
    virtual bool PollNoteOn(MidiNoteOn& note) = 0;
};
