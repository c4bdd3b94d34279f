/*
 * Moves note-ons from a sender thread into a fixed ring under one mutex, and hands them to the
 * poller oldest first.
 */
#include "platform/midi_note_queue.h"

void MidiNoteQueue::Receive(std::span<const std::uint8_t> message, std::int64_t arrivalNs) {
    // The upper nibble 0x90 is a note-on on any channel.
    if (message.size() < 3 || (message[0] & 0xF0) != 0x90) return;
    const std::uint8_t note = message[1] & 0x7F;
    const std::uint8_t velocity = message[2] & 0x7F;
    if (velocity == 0) return;  // a note-off in note-on's clothes
    std::lock_guard<std::mutex> hold(mutex_);
    // When the ring is full the new note is dropped, and the waiting ones keep their order.
    if (count_ == ring_.size()) return;
    ring_[(first_ + count_) % ring_.size()] = MidiNoteOn{note, velocity, arrivalNs};
    ++count_;
}

bool MidiNoteQueue::PollNoteOn(MidiNoteOn& note) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (count_ == 0) return false;
    note = ring_[first_];
    first_ = (first_ + 1) % ring_.size();
    --count_;
    return true;
}
