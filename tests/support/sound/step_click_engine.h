// An engine on a song with track 0 key 0 at every step, its slot one loud sample long:
// each step shows up as exactly one non-zero output frame, at the frame where it happened.
#pragma once

#include <cstdint>

#include "sound/player_engine.h"
#include "sound/sound_slot_bank.h"
#include "sound/wave_format.h"
#include "tests/support/song/test_songs.h"

struct StepClickEngine {
    StepClickEngine() {
        SongBuilder b;
        for (std::uint32_t s = 0; s < 256; ++s) b.Key(0, s, 0);
        song = b.Build();
        bank.InitSound(true);
        const std::uint8_t loud = 255;
        bank.CreateSlotBuffer(400, 1, kVoiceFormat);
        bank.FillSlot(400, &loud, 1);
    }
    Song song;
    SoundSlotBank bank;
    PlayerEngine engine{bank, song};
};
