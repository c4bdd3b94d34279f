// The steps that can be undone and redone, each a recorded difference of the song.
// Bounded by bytes: the oldest steps go first once the history would pass its limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

#include "editor/history/song_difference.h"

// What a step changed, as the undo sign names it.
enum class UndoKind : std::uint8_t {
    Note,
    Pan,
    Paste,
    Clear,
    Cut,
    Loop,
    Wave,
    Envelope,
    Icon,
    Volume,
    Length,
    Octave,
    Size,
    Wait,
    Change,
    Instrument
};

// The short word the sign shows for a kind ("NOTE", "PASTE", ...).
const char* UndoKindWord(UndoKind kind);

// 64 MiB: room for about a million note toggles.
constexpr std::size_t kUndoHistoryLimitBytes = std::size_t{64} << 20;

class UndoHistory {
  public:
    explicit UndoHistory(std::size_t limitBytes = kUndoHistoryLimitBytes) : limit_(limitBytes) {}

    // Adds a step after the current one; steps that could be redone are dropped.
    void Push(UndoKind kind, const DifferenceBytes& difference);
    bool CanUndo() const { return current_ > 0; }
    bool CanRedo() const { return current_ < steps_.size(); }
    // The step to undo (moving back over it), or to redo (moving forward). Empty when none.
    std::span<const std::uint8_t> Undo(UndoKind& kind);
    std::span<const std::uint8_t> Redo(UndoKind& kind);
    void Clear();

    std::size_t StepCount() const { return steps_.size(); }
    std::size_t UndoableCount() const { return current_; }
    // Bytes held: the recorded differences and the steps' bookkeeping.
    std::size_t MemoryBytes() const { return bytes_.size() + steps_.size() * sizeof(Step); }

  private:
    struct Step {
        std::uint64_t begin;  // position in bytes_, counted from the first byte ever stored
        std::uint32_t size;
        UndoKind kind;
    };
    std::span<const std::uint8_t> BytesOf(const Step& step);
    void DropOldest();

    std::size_t limit_;
    std::deque<Step> steps_;
    std::size_t current_ = 0;         // steps before this index can be undone
    std::deque<std::uint8_t> bytes_;  // every step's difference, oldest first
    std::uint64_t dropped_ = 0;       // bytes removed from the front so far
    DifferenceBytes scratch_;         // one step's bytes made contiguous
};
