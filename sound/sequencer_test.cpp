/*
 * Tests the sequencer's three parts. A table of moves checks NextStepPosition, including header
 * fields that read as negative and 32-bit wraparound. StepPage is checked on its own. TriggerStep
 * is checked through SlotRecorder, both one step at a time and in golden traces that run Trace's
 * move-then-play loop from the rewound position.
 */
#include "sound/sequencer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/slot_recorder.h"
#include "tests/support/song/test_songs.h"

namespace {

struct MoveCase {
    std::int32_t position;
    std::uint32_t loopStart, loopEnd, musicSize;
    bool loop;
    std::int32_t expected;
    bool ended;
};

class Moves : public testing::TestWithParam<MoveCase> {};

TEST_P(Moves, WrapOrStopAtTheFirstOfLoopEndAndMusicSize) {
    const MoveCase& c = GetParam();
    SongHeader header{};
    header.loopStart = c.loopStart;
    header.loopEnd = c.loopEnd;
    header.musicSize = c.musicSize;
    const StepMove move = NextStepPosition(c.position, header, c.loop);
    EXPECT_EQ(move.position, c.expected);
    EXPECT_EQ(move.ended, c.ended);
}

// The unsigned header fields are read as signed. 0x80000000 is INT32_MIN, so every next position
// reaches it and wraps, and a loopStart of 0xFFFFFFFE is -2. With loopStart 12 past loopEnd 8,
// both 11 and 13 reach the end and wrap to 12.
INSTANTIATE_TEST_SUITE_P(
    Table, Moves,
    testing::Values(MoveCase{-1, 0, 256, 256, true, 0, false},  // from rewind: step 0
                    MoveCase{6, 0, 8, 256, true, 7, false},
                    MoveCase{7, 0, 8, 256, true, 0, false},      // loopEnd 8 wraps after 7
                    MoveCase{7, 3, 8, 256, false, 8, true},      // loop off: stays past the end
                    MoveCase{255, 0, 300, 256, true, 0, false},  // musicSize ends first
                    MoveCase{255, 0, 300, 256, false, 256, true},
                    MoveCase{10, 12, 8, 256, true, 12, false},       // loopStart past loopEnd
                    MoveCase{12, 12, 8, 256, true, 12, false},       // ... plays it every step
                    MoveCase{255, 256, 256, 256, true, 256, false},  // loop start at the end
                    MoveCase{256, 256, 256, 256, true, 256, false},
                    MoveCase{300, 0, 256, 256, true, 0, false},         // placed past the end
                    MoveCase{-1, 0, 0x80000000u, 256, true, 0, false},  // negative loopEnd
                    MoveCase{5, 0xFFFFFFFEu, 8, 256, true, 5 + 1, false},
                    MoveCase{7, 0xFFFFFFFEu, 8, 256, true, -2, false},  // negative loopStart
                    MoveCase{-1, 0, 256, 0, true, 0, false},            // an empty song
                    MoveCase{-1, 0, 256, 0x80000000u, true, 0,
                             false},  // musicSize negative as signed
                    // The 32-bit increment wraps, leaving a silent position below the song.
                    MoveCase{INT32_MAX, 0, 256, 256, true, INT32_MIN, false},
                    MoveCase{INT32_MAX, 0, 256, 256, false, INT32_MIN, false}));

TEST(Sequencer, PageIsThePositionWithItsLowFourBitsCleared) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {-1, 0}, {0, 0}, {15, 0}, {17, 16}, {31, 16}, {32, 32}, {4095, 4080}, {INT32_MIN, 0}};
    for (auto [position, page] : cases) EXPECT_EQ(StepPage(position), page) << position;
}

// A small song whose steps exercise pans, ignored pan codes, drums and the loop.
Song TraceSong() {
    // Loop 2..6 in a song of 8 steps: step 6's key lies past the loop end, and pan codes 9 and 255
    // are out of range.
    return SongBuilder()
        .Size(8)
        .Loop(2, 6)
        .Key(0, 0, 0)
        .Pan(0, 0, 1)
        .Key(3, 1, 0)
        .Key(3, 1, 1)
        .Key(1, 2, 23)
        .Pan(1, 2, 9)  // ignored, the key still sounds
        .Pan(2, 3, 7)
        .Key(0, 4, 2)
        .Key(0, 4, 1)
        .Pan(3, 4, 4)
        .Key(3, 4, 10)
        .Pan(0, 5, 255)
        .Key(0, 6, 5)  // inside the song, outside the loop: never played
        .Build();
}

// One line per step: counter, position after the step, then the actions.
std::string Trace(const Song& song, int ticks, bool loop) {
    // Starts from -1, the rewound position, and stops at the first move that ends the song,
    // printing stop instead of actions.
    std::string text;
    std::int32_t position = -1;
    for (int i = 0; i < ticks; ++i) {
        const StepMove move = NextStepPosition(position, song.header, loop);
        position = move.position;
        text += std::to_string(i) + " " + std::to_string(position);
        if (move.ended) return text + " stop\n";
        SlotRecorder recorder;
        TriggerStep(song, position, recorder);
        const std::string actions = recorder.StepActions();
        text += (actions.empty() ? "" : " " + actions) + "\n";
    }
    return text;
}

TEST(Sequencer, GoldenTraceWithTheLoopOn) {
    // In these traces a slot is 400 + 24 x track + key, so track 3 key 10 is 482. Step 4 plays
    // track 0's keys in key order, 401 before 402, then track 3's pan before its key. After step
    // 5, the move to 6 reaches loopEnd and wraps to 2.
    EXPECT_EQ(Trace(TraceSong(), 10, true),
              "0 0 pan0=96 400\n"
              "1 1 472 473\n"
              "2 2 447\n"
              "3 3 pan2=420\n"
              "4 4 401 402 pan3=256 482\n"
              "5 5\n"
              "6 2 447\n"
              "7 3 pan2=420\n"
              "8 4 401 402 pan3=256 482\n"
              "9 5\n");
}

TEST(Sequencer, GoldenTraceWithTheLoopOff) {
    // With the loop off, the move to 6 ends the song instead, and nothing of step 6 plays.
    EXPECT_EQ(Trace(TraceSong(), 10, false),
              "0 0 pan0=96 400\n"
              "1 1 472 473\n"
              "2 2 447\n"
              "3 3 pan2=420\n"
              "4 4 401 402 pan3=256 482\n"
              "5 5\n"
              "6 6 stop\n");
}

TEST(Sequencer, PanComesBeforeTheKeysOfItsTrack) {
    const Song song = SongBuilder().Key(2, 0, 3).Pan(2, 0, 1).Build();
    SlotRecorder recorder;
    TriggerStep(song, 0, recorder);
    ASSERT_EQ(recorder.Events().size(), 25u);
    // Track 2's slots are 448..471; all 24 get pan 96 before key 3, slot 451, plays.
    for (int k = 0; k < 24; ++k)
        EXPECT_EQ(recorder.Events()[k], (SlotEvent{SlotEvent::Kind::Pan, 448 + k, 96}));
    EXPECT_EQ(recorder.Events()[24], (SlotEvent{SlotEvent::Kind::Play, 451, kPlayOnce}));
}

TEST(Sequencer, EveryPanCodeOnePastSevenIsIgnored) {
    for (int code = 0; code < 256; ++code) {
        const Song song = SongBuilder().Key(1, 0, 0).Pan(1, 0, static_cast<PanCode>(code)).Build();
        SlotRecorder recorder;
        TriggerStep(song, 0, recorder);
        // Key 0 of track 1 is slot 424; it sounds whatever the pan code.
        const std::string expected =
            code >= 1 && code <= 7 ? "pan1=" + std::to_string(kPanTable[code]) + " 424" : "424";
        EXPECT_EQ(recorder.StepActions(), expected) << code;
    }
}

TEST(Sequencer, PositionsOutsideTheSongSoundNothing) {
    Song song = SongBuilder().Size(16).Key(0, 0, 0).Key(0, 15, 1).Build();
    for (std::int32_t p : {-1, -100, 16, 17, INT32_MAX, INT32_MIN}) {
        SlotRecorder recorder;
        TriggerStep(song, p, recorder);
        EXPECT_TRUE(recorder.Events().empty()) << p;
    }
    // A track still shorter than musicSize reads as empty steps past its end.
    song.header.musicSize = 40;
    SlotRecorder recorder;
    // Step 30 passes TriggerStep's range check against 40 but lies past every 16-word array.
    TriggerStep(song, 30, recorder);
    EXPECT_TRUE(recorder.Events().empty());
}

TEST(Sequencer, LoopStartAtTheEndPlaysSilentStepsForever) {
    const Song song = SongBuilder().Size(4).Loop(4, 4).Key(0, 0, 0).Key(0, 3, 1).Build();
    // After step 3, the move to 4 reaches loopEnd and wraps to loopStart 4, which is outside the
    // song, so every later move lands on 4 and sounds nothing.
    EXPECT_EQ(Trace(song, 7, true), "0 0 400\n1 1\n2 2\n3 3 401\n4 4\n5 4\n6 4\n");
}

TEST(Sequencer, NegativeLoopStartClimbsBackIntoTheSong) {
    const Song song = SongBuilder().Size(4).Loop(0xFFFFFFFEu, 2).Key(0, 0, 0).Build();
    // After step 1, the move to 2 reaches loopEnd and wraps to -2; steps -2 and -1 sound nothing,
    // then step 0 plays again.
    EXPECT_EQ(Trace(song, 6, true), "0 0 400\n1 1\n2 -2\n3 -1\n4 0 400\n5 1\n");
}

TEST(Sequencer, SameKeyInConsecutiveStepsRestartsEachTime) {
    const Song song =
        SongBuilder().Size(16).Loop(0, 3).Key(3, 0, 0).Key(3, 1, 0).Key(3, 2, 0).Build();
    // Slot 472 is restarted on every step, including the wrap from step 2 back to 0.
    EXPECT_EQ(Trace(song, 4, true), "0 0 472\n1 1 472\n2 2 472\n3 0 472\n");
}

}  // namespace
