// MIDI keyboards through RtMidi: an input port "ZQK Editor" on the ALSA sequencer and on
// JACK (where a server runs), connected at start to every hardware source found; any
// patchbay may connect more. Without either system, or without a device, it is simply
// silent.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/midi_note_queue.h"

class RtMidiIn;

inline constexpr const char* kMidiPortName = "ZQK Editor";

class RtMidiInput : public MidiInput {
  public:
    // `verbose`: say on standard error which ports were opened and connected.
    explicit RtMidiInput(bool verbose = false);
    ~RtMidiInput() override;
    RtMidiInput(const RtMidiInput&) = delete;
    RtMidiInput& operator=(const RtMidiInput&) = delete;

    bool PollNoteOn(MidiNoteOn& note) override { return queue_.PollNoteOn(note); }
    // The ports opened, as "ALSA: ZQK Editor" or "JACK: ... <- source" lines.
    const std::vector<std::string>& Opened() const { return opened_; }

  private:
    MidiNoteQueue queue_;  // before the ports: their threads deliver into it until they close
    std::vector<std::unique_ptr<RtMidiIn>> ports_;
    std::vector<std::string> opened_;
};
