/*
 * Drives RecordInputEvent and UpdateInput the way the message pump and the frame loop do: a
 * frame's events are recorded, then UpdateInput runs once and the per-frame words are compared.
 * Frame tables give, for each frame, the events before it and the expected keysNew, keysRepeat,
 * mouseNew and mouseHeld. Arrow-repeat tables start with an idle frame so that the shared delay
 * begins at kRepeatDelayFrames. The other tests build an InputState by hand to check the pending
 * queue, cursor placement, the order of a close, and commands and notes.
 */
#include "editor/shell/input_update.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

InputEvent Down(KeyId k) {
    // Only the kind and key are given, so the other fields take their defaults. Digit, modifiers
    // and place start at 0 unless a test sets them.
    return InputEvent{EventKind::KeyDown, k};
}
InputEvent Up(KeyId k) {
    return InputEvent{EventKind::KeyUp, k};
}
InputEvent Press(ButtonId b) {
    return InputEvent{EventKind::ButtonDown, KeyId::Other, b};
}
InputEvent Release(ButtonId b) {
    return InputEvent{EventKind::ButtonUp, KeyId::Other, b};
}

// One frame: the events handled by the message pump before it, then UpdateInput.
struct Frame {
    std::vector<InputEvent> events;
    std::uint32_t keysNew, keysRepeat, mouseNew, mouseHeld;
};

// The state is taken by value, so each run starts fresh unless a state is passed in. ASSERT ends
// the run at the first mismatch and names the frame.
void RunFrames(const std::vector<Frame>& frames, InputState input = {}) {
    int n = 0;
    for (const Frame& f : frames) {
        for (const InputEvent& e : f.events) RecordInputEvent(input, e);
        UpdateInput(input);
        ++n;
        ASSERT_EQ(input.keysNew, f.keysNew) << "frame " << n;
        ASSERT_EQ(input.keysRepeat, f.keysRepeat) << "frame " << n;
        ASSERT_EQ(input.mouseNew, f.mouseNew) << "frame " << n;
        ASSERT_EQ(input.mouseHeld, f.mouseHeld) << "frame " << n;
    }
}

// The frame with no arrow that arms the delay, as the splash gives before any key.
std::vector<Frame> Idle() {
    // With no arrow held, this frame sets the delay to 45.
    return {Frame{{}, 0, 0, 0, 0}};
}

TEST(UpdateInput, HeldArrowActsOnceThenWaits44FramesThenEveryFrame) {
    auto frames = Idle();
    frames.push_back({{Down(KeyId::Right)}, kKeyRight, kKeyRight, 0, 0});
    // These 44 frames count the delay from 44 down to 0. Repeating starts on the frame after.
    for (int i = 0; i < 44; ++i) frames.push_back({{}, 0, 0, 0, 0});
    for (int i = 0; i < 5; ++i) frames.push_back({{}, 0, kKeyRight, 0, 0});
    frames.push_back({{Up(KeyId::Right)}, 0, 0, 0, 0});
    RunFrames(frames);
}

TEST(UpdateInput, ArrowPressedWhileAnotherRepeatsActsAtOnceAndOnEveryFrame) {
    auto frames = Idle();
    frames.push_back({{Down(KeyId::Right)}, kKeyRight, kKeyRight, 0, 0});
    for (int i = 0; i < 44; ++i) frames.push_back({{}, 0, 0, 0, 0});
    frames.push_back({{}, 0, kKeyRight, 0, 0});
    // Up is new, so it acts at once. The delay is already 0, so it repeats with Right from then
    // on.
    frames.push_back({{Down(KeyId::Up)}, kKeyUp, kKeyRight | kKeyUp, 0, 0});
    frames.push_back({{}, 0, kKeyRight | kKeyUp, 0, 0});
    frames.push_back({{Up(KeyId::Right)}, 0, kKeyUp, 0, 0});  // the delay is shared: no restart
    RunFrames(frames);
}

TEST(UpdateInput, DelayRestartsOnlyOnAFrameWithoutArrows) {
    auto frames = Idle();
    frames.push_back({{Down(KeyId::Left)}, kKeyLeft, kKeyLeft, 0, 0});
    for (int i = 0; i < 10; ++i) frames.push_back({{}, 0, 0, 0, 0});
    // Left released and Down pressed between two frames: an arrow is down on every frame.
    frames.push_back({{Up(KeyId::Left), Down(KeyId::Down)}, kKeyDown, kKeyDown, 0, 0});
    // After the 10 frames the delay is 34, and the Left-to-Down frame makes it 33. These 33 frames
    // bring it to 0, and the next frame repeats Down.
    for (int i = 0; i < 33; ++i) frames.push_back({{}, 0, 0, 0, 0});
    frames.push_back({{}, 0, kKeyDown, 0, 0});
    frames.push_back({{Up(KeyId::Down)}, 0, 0, 0, 0});
    // The frame with no arrow reset the delay to 45, so after this press the next frame is silent
    // again.
    frames.push_back({{Down(KeyId::Down)}, kKeyDown, kKeyDown, 0, 0});
    frames.push_back({{}, 0, 0, 0, 0});
    RunFrames(frames);
}

TEST(UpdateInput, RepeatingFramesCarryEveryHeldKey) {
    auto frames = Idle();
    // A is not an arrow, so this frame keeps the delay at 45. The Right press then starts the
    // count at 44.
    frames.push_back({{Down(KeyId::A)}, kKeyA, kKeyA, 0, 0});
    frames.push_back({{Down(KeyId::Right)}, kKeyRight, kKeyRight, 0, 0});
    for (int i = 0; i < 44; ++i) frames.push_back({{}, 0, 0, 0, 0});
    frames.push_back({{}, 0, kKeyRight | kKeyA, 0, 0});
    RunFrames(frames);
}

TEST(UpdateInput, DelayStartsAtZeroSoAnArrowHeldFromTheStartRepeatsAtOnce) {
    // InputState starts with a zero delay, so the first arrow frame already repeats.
    RunFrames({{{Down(KeyId::Right)}, kKeyRight, kKeyRight, 0, 0},
               {{}, 0, kKeyRight, 0, 0},
               {{Up(KeyId::Right)}, 0, 0, 0, 0},
               {{Down(KeyId::Right)}, kKeyRight, kKeyRight, 0, 0},
               {{}, 0, 0, 0, 0}});
}

TEST(UpdateInput, ClickWithinOneFrameIsStillANewPress) {
    // The press is queued and its release only clears mouseHeld, so mouseNew still shows Left
    // while mouseHeld is 0.
    RunFrames({{{Press(ButtonId::Left), Release(ButtonId::Left)}, 0, 0, kMouseLeft, 0},
               {{}, 0, 0, 0, 0},
               // Two presses between two frames: each gets a frame, in order.
               {{Press(ButtonId::Right), Release(ButtonId::Right), Press(ButtonId::Left)},
                0,
                0,
                kMouseRight,
                kMouseLeft},
               {{}, 0, 0, kMouseLeft, kMouseLeft},
               {{}, 0, 0, 0, kMouseLeft},
               {{Release(ButtonId::Left), Press(ButtonId::Left)}, 0, 0, kMouseLeft, kMouseLeft},
               {{Release(ButtonId::Left)}, 0, 0, 0, 0}});
}

TEST(UpdateInput, KeyTapWithinOneFrameIsStillANewPress) {
    auto frames = Idle();
    frames.push_back({{Down(KeyId::Right), Up(KeyId::Right)}, kKeyRight, kKeyRight, 0, 0});
    frames.push_back({{}, 0, 0, 0, 0});
    frames.push_back({{Down(KeyId::P), Up(KeyId::P)}, kKeyP, kKeyP, 0, 0});
    RunFrames(frames);
}

TEST(UpdateInput, RepeatedKeyDownOfAHeldKeyIsNoNewPress) {
    auto frames = Idle();
    frames.push_back({{Down(KeyId::A)}, kKeyA, kKeyA, 0, 0});
    // Auto-repeated KeyDowns of a key already held add nothing. A is not an arrow, so nothing
    // repeats either.
    frames.push_back({{Down(KeyId::A), Down(KeyId::A)}, 0, 0, 0, 0});
    RunFrames(frames);
}

InputEvent PressAt(ButtonId b, int x, int y) {
    InputEvent e = Press(b);
    e.x = x;
    e.y = y;
    return e;
}

// Moves and clicks sent together: each press acts where it happened, one per frame, in
// order, and the chords between them keep their place in that order.
TEST(UpdateInput, PressesActAtTheirOwnPlacesInTheirOrder) {
    InputState in;
    // Cursor and pointer start equal, so each press moves the cursor exactly to its place.
    in.cursorX = in.lastPointerX = 288;
    in.cursorY = in.lastPointerY = 208;
    InputEvent save = Down(KeyId::S);
    save.modifiers = kModifierCtrl;
    for (const InputEvent& e :
         {PressAt(ButtonId::Left, 10, 20), Release(ButtonId::Left), PressAt(ButtonId::Left, 30, 40),
          Release(ButtonId::Left), save, Up(KeyId::S), PressAt(ButtonId::Right, 50, 60),
          Release(ButtonId::Right)}) {
        ASSERT_EQ(RecordInputEvent(in, e), EventEffect::None);
    }
    struct Step {
        std::uint32_t mouseNew;
        int x, y;
        std::uint8_t commands;
    };
    // Ctrl+S came after the second press, so the third frame takes it and then the Right press
    // together. The last frame has nothing queued and leaves the cursor where it was.
    for (const Step want : {Step{kMouseLeft, 10, 20, 0}, Step{kMouseLeft, 30, 40, 0},
                            Step{kMouseRight, 50, 60, 1}, Step{0, 50, 60, 0}}) {
        UpdateInput(in);
        EXPECT_EQ(in.mouseNew, want.mouseNew);
        EXPECT_EQ(in.cursorX, want.x);
        EXPECT_EQ(in.cursorY, want.y);
        ASSERT_EQ(in.commands.count, want.commands);
        if (want.commands == 1) {
            EXPECT_EQ(in.commands.list[0], KeyCommand::Save);
        }
    }
    EXPECT_EQ(in.mouseHeld, 0u);
}

// A cursor that has an offset from the pointer keeps it: a press moves it by the motion.
TEST(UpdateInput, APressMovesTheCursorByThePointersMotion) {
    InputState in;
    in.cursorX = 100;
    in.lastPointerX = 90;
    RecordInputEvent(in, PressAt(ButtonId::Left, 95, 0));
    UpdateInput(in);
    // 100 + (95 − 90) = 105.
    EXPECT_EQ(in.cursorX, 105);
    EXPECT_EQ(in.lastPointerX, 95);
}

// Escape after clicks closes only once the clicks have had their frames.
TEST(UpdateInput, CloseWaitsForThePressesBeforeIt) {
    InputState in;
    EXPECT_EQ(RecordInputEvent(in, PressAt(ButtonId::Left, 1, 2)), EventEffect::None);
    EXPECT_EQ(RecordInputEvent(in, PressAt(ButtonId::Right, 3, 4)), EventEffect::None);
    // Two presses are already waiting, so Escape is queued behind them instead of closing.
    EXPECT_EQ(RecordInputEvent(in, Down(KeyId::Escape)), EventEffect::None);
    UpdateInput(in);
    EXPECT_FALSE(in.closeRequested);
    UpdateInput(in);
    EXPECT_FALSE(in.closeRequested);
    EXPECT_EQ(in.mouseNew, kMouseRight);
    UpdateInput(in);
    // Each press has had its frame, so the third frame pops the close and returns no press.
    EXPECT_TRUE(in.closeRequested);
    EXPECT_EQ(in.mouseNew, 0u);
    // With nothing waiting, a close is at once.
    InputState idle;
    // With nothing waiting, Escape closes at once.
    EXPECT_EQ(RecordInputEvent(idle, Down(KeyId::Escape)), EventEffect::Close);
}

TEST(RecordInputEvent, SetsAndClearsTheSixKeysAndTwoButtons) {
    struct Case {
        KeyId key;
        std::uint32_t bit;
    };
    for (const Case c : {Case{KeyId::Left, 0x01}, Case{KeyId::Right, 0x02}, Case{KeyId::Up, 0x04},
                         Case{KeyId::Down, 0x08}, Case{KeyId::A, 0x20}, Case{KeyId::P, 0x40},
                         Case{KeyId::Other, 0}}) {
        InputState in;
        EXPECT_EQ(RecordInputEvent(in, Down(c.key)), EventEffect::None);
        EXPECT_EQ(in.keysHeld, c.bit);
        RecordInputEvent(in, Up(c.key));
        EXPECT_EQ(in.keysHeld, 0u);
    }
    InputState in;
    RecordInputEvent(in, Press(ButtonId::Right));
    // Right is bit 0x01 and Left is 0x02. Releasing one leaves the other set.
    EXPECT_EQ(in.mouseHeld, 0x01u);
    RecordInputEvent(in, Press(ButtonId::Left));
    EXPECT_EQ(in.mouseHeld, 0x03u);
    RecordInputEvent(in, Release(ButtonId::Right));
    EXPECT_EQ(in.mouseHeld, 0x02u);
}

TEST(RecordInputEvent, DigitsAndTheInstrumentChordsBecomeCommands) {
    struct Row {
        KeyId key;
        std::uint8_t digit;
        std::uint8_t modifiers;
        bool command;
        KeyCommand expected;
    } rows[] = {
        {KeyId::Digit, 1, 0, true, KeyCommand::WavePreset},
        {KeyId::Digit, 9, 0, true, KeyCommand::WavePreset},
        {KeyId::Digit, 4, kModifierShift, true, KeyCommand::EnvelopePreset},
        {KeyId::Digit, 4, kModifierCtrl, false, {}},
        {KeyId::Digit, 0, 0, false, {}},
        {KeyId::C, 0, kModifierCtrl | kModifierShift, true, KeyCommand::CopyInstrument},
        {KeyId::V, 0, kModifierCtrl | kModifierShift, true, KeyCommand::PasteInstrument},
        {KeyId::V, 0, kModifierShift, false, {}},
    };
    for (const Row& r : rows) {
        InputState input;
        InputEvent e = Down(r.key);
        e.digit = r.digit;
        e.modifiers = r.modifiers;
        RecordInputEvent(input, e);
        UpdateInput(input);
        ASSERT_EQ(input.commands.count, r.command ? 1 : 0) << int(r.digit);
        if (!r.command) continue;
        EXPECT_EQ(input.commands.list[0], r.expected);
        EXPECT_EQ(input.commands.preset[0], r.digit);
    }
}

TEST(RecordInputEvent, EscapeAndTheWindowsCloseAskToClose) {
    InputState in;
    EXPECT_EQ(RecordInputEvent(in, Down(KeyId::Escape)), EventEffect::Close);
    // Both close at once because nothing is queued. Escape has no held bit, so its KeyUp leaves
    // keysHeld 0.
    EXPECT_EQ(RecordInputEvent(in, InputEvent{EventKind::Close}), EventEffect::Close);
    EXPECT_EQ(RecordInputEvent(in, Up(KeyId::Escape)), EventEffect::None);
    EXPECT_EQ(in.keysHeld, 0u);
}

TEST(RecordInputEvent, NoteKeysBecomeThisFramesNotesAndCtrlLeavesThemChords) {
    InputState input;
    InputEvent note{EventKind::KeyDown, KeyId::Note};
    note.noteRow = 13;
    note.modifiers = kModifierShift;
    note.pressNs = 1234;
    RecordInputEvent(input, note);
    InputEvent withCtrl = note;
    withCtrl.modifiers = kModifierCtrl;
    // The Ctrl and out-of-range presses record no note. Their digit is 0, so they queue no chord
    // either.
    RecordInputEvent(input, withCtrl);
    InputEvent outside = note;
    outside.noteRow = kNoteKeyRows;
    RecordInputEvent(input, outside);
    struct Chord {
        KeyId key;
        std::uint8_t modifiers;
        bool command;
        KeyCommand expected;
    };
    const Chord chords[] = {
        {KeyId::Backspace, 0, true, KeyCommand::ClearBack},
        {KeyId::Delete, 0, true, KeyCommand::ClearHere},
        {KeyId::R, kModifierCtrl, true, KeyCommand::ToggleRecord},
        {KeyId::C, kModifierCtrl, true, KeyCommand::CopySteps},
        {KeyId::X, kModifierCtrl, true, KeyCommand::CutSteps},
        {KeyId::V, kModifierCtrl, true, KeyCommand::PasteSteps},
        {KeyId::C, kModifierCtrl | kModifierShift, true,
         KeyCommand::CopyInstrument},  // the settings screen's own
        {KeyId::V, 0, false, KeyCommand::PasteSteps},
        {KeyId::Backspace, kModifierCtrl, false, KeyCommand::ClearBack},
    };
    for (const Chord& c : chords) {
        InputEvent e{EventKind::KeyDown, c.key};
        e.modifiers = c.modifiers;
        RecordInputEvent(input, e);
    }
    UpdateInput(input);
    // Only the first, Shift-held note is kept. It is marked as a chord and not as MIDI.
    ASSERT_EQ(input.notes.count, 1);
    EXPECT_EQ(input.notes.list[0].key, 13);
    EXPECT_FALSE(input.notes.list[0].midi);
    EXPECT_TRUE(input.notes.list[0].chord);
    EXPECT_EQ(input.notes.list[0].pressNs, 1234);
    std::vector<KeyCommand> expected;
    for (const Chord& c : chords) {
        if (c.command) expected.push_back(c.expected);
    }
    // Accepted chords appear in the order pressed; V without Ctrl and Ctrl+Backspace are skipped.
    ASSERT_EQ(input.commands.count, expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(input.commands.list[i], expected[i]) << i;
    // The next frame has no notes, because UpdateInput reset the collector.
    UpdateInput(input);
    EXPECT_EQ(input.notes.count, 0);
}

}  // namespace
