// Ranges of steps of the current track: select and copy on the ruler, paste into the
// grid, clear once.
#pragma once

#include <cstdint>
#include <span>

#include "editor/state/editor_state.h"
#include "editor/state/input_state.h"
#include "song/song.h"

// A left press on the ruler starts a range; while the button is held the range follows
// the cursor; on release the first (at most 1024) steps are copied into the clipboard.
void SelectAndCopy(const InputState& input, SelectPhase& selectPhase, std::uint32_t scroll,
                   Clipboard& clipboard, std::span<const StepWord> track, std::uint32_t musicSize);

// A left press on the note grid writes the copied steps from the pressed step on,
// never at or past the end of the song.
void PasteBlock(const InputState& input, const Clipboard& clipboard, std::uint32_t scroll,
                std::span<StepWord> track, std::uint32_t musicSize);

// Zeroes every step of the selected range that lies inside the song.
void ClearBlock(const Clipboard& clipboard, std::span<StepWord> track, std::uint32_t musicSize);
