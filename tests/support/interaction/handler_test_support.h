// Small fakes and builders shared by the handler tests.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/state/input_state.h"
#include "song/song.h"
#include "song/song_file.h"
#include "sound/slot_control.h"
#include "tests/support/fake_clock.h"

// Remembers every PlaySlot and SetSlotPan; everything else is refused or ignored.
class RecordingSlots : public SlotControl {
  public:
    struct Play {
        int slot;
        int mode;
        bool operator==(const Play&) const = default;
    };
    bool CreateSlotBuffer(int, std::uint32_t, const WaveFormat&) override { return false; }
    bool FillSlot(int, const std::uint8_t*, std::uint32_t) override { return false; }
    void ReleaseSlot(int) override {}
    void PlaySlot(int slot, int mode) override { plays.push_back({slot, mode}); }
    void SetSlotVolume(int, std::int32_t) override {}
    void SetSlotPan(int slot, std::int32_t pan) override { pans.push_back({slot, pan}); }
    std::vector<Play> plays;
    std::vector<Play> pans;
};

// Input of one frame: the cursor at (x, y) with the given new and held button bits.
inline InputState Mouse(std::int32_t x, std::int32_t y, std::uint32_t mouseNew,
                        std::uint32_t mouseHeld) {
    InputState input;
    input.cursorX = x;
    input.cursorY = y;
    input.mouseNew = mouseNew;
    input.mouseHeld = mouseHeld;
    return input;
}

// A fresh left press at (x, y).
inline InputState LeftClick(std::int32_t x, std::int32_t y) {
    return Mouse(x, y, kMouseLeft, kMouseLeft);
}

// A new song with tracks of `size` steps.
inline Song NewSong(std::uint32_t size = 256) {
    Song song;
    InitNewSong(song);
    song.header.musicSize = size;
    ResizeTracks(song);
    return song;
}
