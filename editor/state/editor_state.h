// The editor's view and mode variables, owned by RunEditor for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "editor/state/play_marker.h"
#include "editor/state/sign.h"
#include "song/song.h"
#include "sound/play_cursor.h"
#include "sound/sequencer.h"

constexpr int kClipboardCapacity = 1024;

// The block buffer: a range of steps of one track.
struct Clipboard {
    std::uint32_t start = 0;  // first step of the range
    std::uint32_t end = 0;    // the step just after the range
    std::uint32_t count = 0;  // steps held in data; while dragging, the width so far
    std::array<StepWord, kClipboardCapacity> data;  // data[0] is step `start`
};

// The splash picture's fall, in 1/512 px.
struct BounceState {
    std::int32_t bounceY = 480 * 512;
    std::int32_t bounceVelocity = 0;
};

// Bits of `options`: play in a loop; draw only the title while playing.
constexpr std::uint8_t kLoopOption = 0x01;
constexpr std::uint8_t kLowSpecOption = 0x02;

// The mode fields keep the width a song-era value had (32 bits); a value outside the
// names (only a test or a fuzzer makes one) is still representable and harmless.
// The panel item the cursor rests on, for its tip.
struct PanelHover {
    std::int32_t tip = -1;      // kPanelTips index, or -1
    std::uint32_t sinceMs = 0;  // when the cursor came onto it (or last clicked)
};

enum ScreenMode : std::int32_t { kRollScreen = 0, kSettingsScreen = 1 };
enum BlockMode : std::int32_t { kBlockSelect = 0, kBlockPaste = 1, kBlockClear = 2 };
enum MarkerDrag : std::int32_t { kNoMarkerHeld = 0, kLoopStartHeld = 1, kLoopEndHeld = 2 };
enum SelectPhase : std::int32_t { kSelectIdle = 0, kSelectDragging = 3 };

struct EditorState {
    std::uint32_t scroll = 0;       // step in the first grid column; multiple of 16, 0..4096
    std::int32_t track = 0;         // 0..2 melodic, 3 percussion
    std::int32_t playing = 0;       // 1 while the sequencer runs
    bool firstStepPending = false;  // play was pressed and no step has run since
    BlockMode blockMode = kBlockSelect;
    std::uint8_t options = kLoopOption;
    ScreenMode screenMode = kRollScreen;
    MarkerDrag markerDrag = kNoMarkerHeld;
    SelectPhase selectPhase = kSelectIdle;
    std::int32_t settingsField = 0;  // 0..4
    std::int32_t highlightFrame = 0;
    std::int32_t highlightTick = 0;
    Clipboard clipboard;
    PlayMarker playMarker;  // drawn at playCursor's position
    PlayCursor playCursor;
    BounceState bounce;
    std::uint32_t lastScrollTime = 0;  // ms clock of the last edge-strip check that counted
    std::int32_t paintPreviousX = 0;   // cursor x at the previous painting call
    bool meterTimed = false;           // the previous frame read its start for the meter
    std::uint32_t meterLastStart = 0;  // ms clock at that start
    Sign sign;                         // what was just undone, redone or saved
    bool recording = false;            // Ctrl+R: while playing, note keys write where they fall
    std::string stepsCopy;             // the last Ctrl+C or Ctrl+X as clipboard text
    bool helpShown = false;            // the help page covers the screen (F1, the "?" button)
    PanelHover hover;
};
