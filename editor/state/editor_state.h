// The editor's view and mode variables, owned by RunEditor for the whole run.
#pragma once

#include <array>
#include <cstdint>

#include "editor/display/sign.h"
#include "song/song.h"
#include "sound/play_cursor.h"

constexpr int kClipboardCapacity = 1024;

// The block buffer: a range of steps of one track.
struct Clipboard {
    std::uint32_t start = 0;   // first step of the range
    std::uint32_t end = 0;     // the step just after the range
    std::uint32_t count = 0;   // steps held in data; while dragging, the width so far
    std::array<StepWord, kClipboardCapacity> data;  // data[0] is step `start`
};

// The splash picture's fall, in 1/512 px.
struct BounceState {
    std::int32_t bounceY = 480 * 512;
    std::int32_t bounceVelocity = 0;
};

constexpr std::uint8_t kOptionLoop = 0x01;
constexpr std::uint8_t kOptionLowSpec = 0x02;

struct EditorState {
    std::uint32_t scroll = 0;        // step in the first grid column; multiple of 16, 0..4096
    std::int32_t track = 0;          // 0..2 melodic, 3 percussion
    std::int32_t playing = 0;        // 1 while the sequencer runs
    std::int32_t blockMode = 0;      // 0 select and copy, 1 paste, 2 clear
    std::uint8_t options = kOptionLoop;
    std::int32_t screenMode = 0;     // 0 piano roll, 1 settings
    std::int32_t markerDrag = 0;     // 0 none, 1 loop start held, 2 loop end held
    std::int32_t selectPhase = 0;    // 0 idle, 3 a range is being chosen
    std::int32_t settingsField = 0;  // 0..4
    std::int32_t highlightFrame = 0;
    std::int32_t highlightTick = 0;
    Clipboard clipboard;
    PlayCursor playCursor;
    BounceState bounce;
    std::uint32_t lastScrollTime = 0;  // ms clock of the last edge-strip check that counted
    std::int32_t paintPreviousX = 0;   // cursor x at the previous painting call
    Sign sign;                         // what was just undone, redone or saved
};
