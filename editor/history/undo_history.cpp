/*
 * Keeps every step's difference back to back in one byte deque, with a Step record holding its
 * absolute start, size and kind. Push drops the redo side, appends the new step and then drops the
 * oldest steps while MemoryBytes passes the limit. Undo and Redo move current_ and hand out a
 * step's bytes copied into scratch_. A step's position in bytes_ is its begin minus dropped_, the
 * count of bytes already erased from the front.
 */
#include "editor/history/undo_history.h"

#include <algorithm>

const char* UndoKindWord(UndoKind kind) {
    switch (kind) {
        case UndoKind::Note:
            return "NOTE";
        case UndoKind::Pan:
            return "PAN";
        case UndoKind::Paste:
            return "PASTE";
        case UndoKind::Clear:
            return "CLEAR";
        case UndoKind::Cut:
            return "CUT";
        case UndoKind::Loop:
            return "LOOP";
        case UndoKind::Wave:
            return "WAVE";
        case UndoKind::Envelope:
            return "ENVELOPE";
        case UndoKind::Icon:
            return "ICON";
        case UndoKind::Volume:
            return "VOLUME";
        case UndoKind::Length:
            return "LENGTH";
        case UndoKind::Octave:
            return "OCTAVE";
        case UndoKind::Size:
            return "SIZE";
        case UndoKind::Wait:
            return "WAIT";
        case UndoKind::Change:
            return "CHANGE";
        case UndoKind::Instrument:
            return "INSTRUMENT";
    }
    // Reached only by a value that names no enumerator.
    return "CHANGE";
}

void UndoHistory::Push(UndoKind kind, const DifferenceBytes& difference) {
    if (difference.empty()) return;
    // Steps at and after current_ are the redo side; they are the newest, so their bytes lie at
    // the end of bytes_, and cutting size bytes off the end removes exactly the popped step.
    while (steps_.size() > current_) {
        bytes_.resize(bytes_.size() - steps_.back().size);
        steps_.pop_back();
    }
    steps_.push_back(
        Step{dropped_ + bytes_.size(), static_cast<std::uint32_t>(difference.size()), kind});
    bytes_.insert(bytes_.end(), difference.begin(), difference.end());
    current_ = steps_.size();
    // The newest step always stays, even alone above the limit.
    while (steps_.size() > 1 && MemoryBytes() > limit_) DropOldest();
}

void UndoHistory::DropOldest() {
    const Step& oldest = steps_.front();
    bytes_.erase(bytes_.begin(), bytes_.begin() + oldest.size);
    dropped_ += oldest.size;
    steps_.pop_front();
    // Every index shifts down by one; when everything has been undone, current_ is 0 and stays
    // there.
    if (current_ > 0) --current_;
}

// A deque is not contiguous, so the bytes are copied into scratch_; the span stays valid only
// until the next Undo or Redo.
std::span<const std::uint8_t> UndoHistory::BytesOf(const Step& step) {
    const auto from = bytes_.begin() + static_cast<std::ptrdiff_t>(step.begin - dropped_);
    scratch_.assign(from, from + step.size);
    return scratch_;
}

std::span<const std::uint8_t> UndoHistory::Undo(UndoKind& kind) {
    if (!CanUndo()) return {};
    --current_;
    kind = steps_[current_].kind;
    return BytesOf(steps_[current_]);
}

std::span<const std::uint8_t> UndoHistory::Redo(UndoKind& kind) {
    if (!CanRedo()) return {};
    kind = steps_[current_].kind;
    // Hands out the step at current_, then moves past it.
    return BytesOf(steps_[current_++]);
}

void UndoHistory::Clear() {
    steps_.clear();
    bytes_.clear();
    current_ = 0;
    dropped_ = 0;
}
