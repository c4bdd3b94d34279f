// Note-ons handed from a MIDI back end's thread to the frame loop: raw messages in,
// note-ons with their arrival out, at most kMidiQueueCapacity waiting (more are dropped).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>

#include "platform/midi_input.h"

constexpr std::size_t kMidiQueueCapacity = 256;

class MidiNoteQueue : public MidiInput {
  public:
    // Any MIDI message; only a note-on with a velocity above 0 (any channel) is kept.
    void Receive(std::span<const std::uint8_t> message, std::int64_t arrivalNs);
    bool PollNoteOn(MidiNoteOn& note) override;

  private:
    std::mutex mutex_;
    std::array<MidiNoteOn, kMidiQueueCapacity> ring_{};
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};
