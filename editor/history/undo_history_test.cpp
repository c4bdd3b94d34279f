// The step list: order of undo and redo, a new step dropping the redo side, and the
// byte limit dropping the oldest steps first.
#include "editor/history/undo_history.h"

#include <gtest/gtest.h>

namespace {

DifferenceBytes Bytes(std::uint8_t tag, std::size_t size = 4) {
    return DifferenceBytes(size, tag);
}

TEST(UndoHistory, UndoAndRedoWalkTheStepsInOrder) {
    UndoHistory history;
    UndoKind kind{};
    EXPECT_TRUE(history.Undo(kind).empty());
    history.Push(UndoKind::Note, Bytes(1));
    history.Push(UndoKind::Paste, Bytes(2, 9));
    history.Push(UndoKind::Wave, Bytes(3));
    auto step = history.Undo(kind);
    ASSERT_EQ(step.size(), 4u);
    EXPECT_EQ(step[0], 3);
    EXPECT_EQ(kind, UndoKind::Wave);
    step = history.Undo(kind);
    ASSERT_EQ(step.size(), 9u);
    EXPECT_EQ(kind, UndoKind::Paste);
    step = history.Redo(kind);
    EXPECT_EQ(step[0], 2);
    EXPECT_EQ(kind, UndoKind::Paste);
    step = history.Redo(kind);
    EXPECT_EQ(step[0], 3);
    EXPECT_TRUE(history.Redo(kind).empty());
}

TEST(UndoHistory, ANewStepDropsWhatCouldBeRedone) {
    UndoHistory history;
    UndoKind kind{};
    for (std::uint8_t i = 1; i <= 3; ++i) history.Push(UndoKind::Note, Bytes(i));
    history.Undo(kind);
    history.Undo(kind);
    history.Push(UndoKind::Clear, Bytes(7));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.StepCount(), 2u);
    EXPECT_EQ(history.Undo(kind)[0], 7);
    EXPECT_EQ(history.Undo(kind)[0], 1);
    EXPECT_FALSE(history.CanUndo());
}

TEST(UndoHistory, TheLimitDropsTheOldestStepsFirst) {
    UndoHistory history(1000);
    UndoKind kind{};
    for (int i = 0; i < 100; ++i)
        history.Push(UndoKind::Note, Bytes(static_cast<std::uint8_t>(i), 40));
    EXPECT_LE(history.MemoryBytes(), 1000u);
    EXPECT_GT(history.StepCount(), 10u);
    // The newest steps are the ones kept.
    EXPECT_EQ(history.Undo(kind)[0], 99);
    std::size_t undone = 1;
    std::uint8_t last = 99;
    while (history.CanUndo()) last = history.Undo(kind)[0], ++undone;
    EXPECT_EQ(undone, history.StepCount());
    EXPECT_EQ(last, 100 - undone);
    // A step larger than the limit still stays, alone.
    history.Push(UndoKind::Size, Bytes(5, 5000));
    EXPECT_EQ(history.StepCount(), 1u);
    EXPECT_EQ(history.Undo(kind).size(), 5000u);
}

}  // namespace
