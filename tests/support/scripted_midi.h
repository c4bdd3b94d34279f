// Note-ons from a MIDI keyboard, scripted by the test.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/midi_input.h"

class ScriptedMidi : public MidiInput {
  public:
    // Hands out the scripted note-ons first in, first out, and returns false once the queue is
    // empty.
    bool PollNoteOn(MidiNoteOn& note) override {
        if (queue.empty()) return false;
        note = queue.front();
        queue.pop_front();
        return true;
    }
    // Queues one note-on; arrivalNs defaults to 0.
    void NoteOn(std::uint8_t note, std::uint8_t velocity, std::int64_t arrivalNs = 0) {
        queue.push_back(MidiNoteOn{note, velocity, arrivalNs});
    }

    std::deque<MidiNoteOn> queue;
};
