/*
 * Checks that MidiNoteQueue keeps only complete note-ons with a nonzero velocity, in arrival
 * order. It also checks that a queue filled past capacity from another thread keeps the first
 * kMidiQueueCapacity.
 */
#include "platform/midi_note_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(MidiNoteQueueTest, KeepsNoteOnsOfEveryChannelInOrderAndNothingElse) {
    struct Case {
        std::vector<std::uint8_t> message;
        bool kept;
    };
    const Case cases[] = {
        {{0x90, 60, 100}, true}, {{0x99, 36, 112}, true},  // channel 10
        {{0x90, 61, 0}, false},                            // velocity 0 is a note-off
        {{0x80, 60, 64}, false},                           // note-off
        {{0xB0, 10, 64}, false},                           // controller
        {{0x90, 62}, false},                               // cut short
        {{0xF8}, false},                                   // clock
        {{0x9F, 127, 1}, true},
    };
    MidiNoteQueue queue;
    // Arrivals are stamped 1, 2, 3… in table order, and the checking loop advances the same
    // counter past dropped rows. A kept row's stamp is therefore its position, so the last row
    // expects 8.
    std::int64_t at = 1;
    for (const Case& c : cases) queue.Receive(c.message, at++);
    at = 1;
    for (const Case& c : cases) {
        if (!c.kept) {
            ++at;
            continue;
        }
        MidiNoteOn note;
        ASSERT_TRUE(queue.PollNoteOn(note));
        EXPECT_EQ(note.note, c.message[1]);
        EXPECT_EQ(note.velocity, c.message[2]);
        EXPECT_EQ(note.arrivalNs, at++);
    }
    MidiNoteOn none;
    EXPECT_FALSE(queue.PollNoteOn(none));
}

TEST(MidiNoteQueueTest, AFullQueueDropsTheNewestAndAnotherThreadMayFillIt) {
    MidiNoteQueue queue;
    std::thread sender([&queue] {
        // Sends 266 messages; notes wrap by i % 128, and velocity 1 keeps each one.
        for (std::size_t i = 0; i < kMidiQueueCapacity + 10; ++i) {
            const std::uint8_t message[] = {0x90, static_cast<std::uint8_t>(i % 128), 1};
            queue.Receive(message, static_cast<std::int64_t>(i + 1));
        }
    });
    // Joined before polling, so every Receive has finished.
    sender.join();
    MidiNoteOn note;
    std::size_t n = 0;
    while (queue.PollNoteOn(note)) {
        // Stamps 1 to 256 in order show that the ten newest were dropped and no older one was
        // overwritten.
        EXPECT_EQ(note.arrivalNs, static_cast<std::int64_t>(n + 1));
        ++n;
    }
    EXPECT_EQ(n, kMidiQueueCapacity);
}
