// The step sequencer shared by both programs: at each step the play position moves
// on, wraps or stops, and the four step words found there set pans and restart key slots.
#pragma once

#include <array>
#include <cstdint>

#include "song/song.h"
#include "sound/slot_control.h"

// Pan values (0..512 scale) of pan codes 1..7; code 0 and codes 8..255 change nothing.
constexpr std::array<std::int32_t, 8> kPanTable = {0, 96, 180, 224, 256, 288, 332, 420};

struct StepMove {
    std::int32_t position;  // position after the move
    bool ended;             // loop off and the end was reached: nothing is to be played
};

// position + 1; at or past min(loopEnd, musicSize) (signed comparisons) it wraps to
// loopStart when `loop` is on, else it stays there and `ended` is set.
StepMove NextStepPosition(std::int32_t position, const SongHeader& header, bool loop);

// Plays step p of tracks 0..3 in order: the pan code's pan on all 24 slots of the
// track, then every set key. A p outside 0..musicSize-1 sounds nothing.
void TriggerStep(const Song& song, std::int32_t p, SlotControl& slots);

// The pan (0..512 scale) that the steps before `step` leave on the voices of `track`,
// starting from centred voices: the last pan code 1..7 among steps 0..step-1, or the centre.
std::int32_t TrackPanBefore(const Song& song, int track, std::int32_t step);

// First step of the 16-step page holding position; 0 while position is negative.
constexpr std::int32_t StepPage(std::int32_t position) {
    return position < 0 ? 0 : (position & ~15);
}
