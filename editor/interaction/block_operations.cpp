#include "editor/interaction/block_operations.h"

#include <algorithm>

#include "editor/interaction/screen_hits.h"

namespace {

// Steps that may be read or written: inside the song and inside the array held.
std::uint32_t UsableLength(std::span<const StepWord> track, std::uint32_t musicSize) {
    return static_cast<std::uint32_t>(std::min<std::size_t>(musicSize, track.size()));
}

}  // namespace

void SelectAndCopy(const InputState& input, SelectPhase& selectPhase, std::uint32_t scroll,
                   Clipboard& clipboard, std::span<const StepWord> track, std::uint32_t musicSize) {
    if (selectPhase != kSelectDragging) {
        if (!LeftPressed(input)) return;
        if (!CursorIn(input, kRulerHit)) return;
        const std::uint32_t step = scroll + static_cast<std::uint32_t>(ColumnAtX(input.cursorX));
        if (step >= musicSize) return;
        clipboard.start = step;
        selectPhase = kSelectDragging;
        return;
    }

    // Left of the grid at the song's start the value is "negative": it reads as huge.
    clipboard.end = scroll + static_cast<std::uint32_t>(ColumnAtX(input.cursorX));
    if (clipboard.end > musicSize) clipboard.end = musicSize;
    clipboard.count = clipboard.end >= clipboard.start ? clipboard.end - clipboard.start
                                                       : clipboard.start - clipboard.end;
    if (LeftHeld(input)) return;

    if (clipboard.end < clipboard.start) std::swap(clipboard.start, clipboard.end);
    clipboard.count = std::min<std::uint32_t>(clipboard.count, kClipboardCapacity);
    // The range was checked against musicSize; the array bound keeps the copy safe anyway.
    const std::uint32_t usable = UsableLength(track, musicSize);
    const std::uint32_t available = clipboard.start < usable ? usable - clipboard.start : 0;
    clipboard.count = std::min(clipboard.count, available);
    std::copy_n(track.begin() + clipboard.start, clipboard.count, clipboard.data.begin());
    selectPhase = kSelectIdle;
}

void PasteBlock(const InputState& input, const Clipboard& clipboard, std::uint32_t scroll,
                std::span<StepWord> track, std::uint32_t musicSize) {
    if (!LeftPressed(input)) return;
    if (!CursorIn(input, kNoteGridHit)) return;
    const std::uint32_t first = scroll + static_cast<std::uint32_t>(ColumnAtX(input.cursorX));
    const std::uint32_t usable = UsableLength(track, musicSize);
    // While a range is still being dragged its count is a width, not a number of held words.
    const std::uint32_t count = std::min<std::uint32_t>(clipboard.count, kClipboardCapacity);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (first + i >= usable) break;
        track[first + i] = clipboard.data[i];
    }
}

void ClearBlock(const Clipboard& clipboard, std::span<StepWord> track, std::uint32_t musicSize) {
    const std::uint32_t usable = UsableLength(track, musicSize);
    for (std::uint32_t step = clipboard.start; step < clipboard.end && step < usable; ++step) {
        track[step] = 0;
    }
}
