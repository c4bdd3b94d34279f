/*
 * Checks the panel handlers against exact pixel borders and their effects on the state. It covers
 * button faces in a three-column grid of 48 by 24 cells, presses through HandleButtonPanel, track
 * tabs with their clipboard reset, and the two option boxes. The fixture starts from scroll 128
 * and play position 40, so rewind, play and stop each leave a visible trace, and it counts
 * closeEditor calls.
 */
#include "editor/interaction/button_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/interaction/handler_test_support.h"

namespace {

std::string Where(std::int32_t x, std::int32_t y) {
    return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

TEST(ButtonAtCursor, FacesAnswerWithoutLeftColumnAndTopRow) {
    struct Case {
        std::int32_t x, y;
        int button;
    };
    // Button 0's face spans x 497..543 and y 409..431; x 496 and y 408 are its left column and top
    // row and miss. Columns start every 48 pixels (544, 592) and rows every 24 (432, 456), so 545
    // and 593 hit buttons 1 and 2, and (520, 433) and (520, 457) hit buttons 3 and 6.
    const Case cases[] = {
        {497, 409, 0},  {543, 431, 0},  {496, 420, -1}, {544, 420, -1}, {545, 420, 1},
        {591, 420, 1},  {592, 420, -1}, {593, 420, 2},  {639, 420, 2},  {640, 420, -1},
        {520, 408, -1}, {520, 432, -1}, {520, 433, 3},  {520, 455, 3},  {520, 456, -1},
        {520, 457, 6},  {520, 479, 6},  {520, 480, -1}, {570, 444, 4},  {620, 444, 5},
        {570, 470, 7},  {639, 479, 8},  {400, 420, -1}, {520, 300, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ButtonAtCursor(c.x, c.y), c.button) << Where(c.x, c.y);
    }
}

// Press position of button i, in the middle of its face.
InputState PressButton(int i) {
    // Example: button 8 is pressed at (616, 468), in the third column of the third row.
    return LeftClick(520 + 48 * (i % 3), 420 + 24 * (i / 3));
}

class ButtonPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        state = std::make_unique<EditorState>();
        state->scroll = 128;
        state->playCursor.position = 40;
    }
    int Press(int button, bool editable = true) {
        return HandleButtonPanel(PressButton(button), *state, editable, [this] { ++closes; });
    }
    std::unique_ptr<EditorState> state;
    int closes = 0;
};

TEST_F(ButtonPanelTest, Rewind) {
    state->playing = 1;
    EXPECT_EQ(Press(kButtonRewind), 1);
    EXPECT_EQ(state->playing, 0);
    EXPECT_EQ(state->playCursor.position, 0);
    EXPECT_EQ(state->scroll, 0u);
}

TEST_F(ButtonPanelTest, PlayStepsBack) {
    EXPECT_EQ(Press(kButtonPlay), 1);
    EXPECT_EQ(state->playing, 1);
    EXPECT_EQ(state->playCursor.position, 39);
}

TEST_F(ButtonPanelTest, PlayWhilePlayingKeepsThePosition) {
    state->playing = 1;
    Press(kButtonPlay);
    // Play while already playing neither steps back nor marks a first step pending.
    EXPECT_EQ(state->playCursor.position, 40);
}

TEST_F(ButtonPanelTest, PlayFromTheLowestPositionWraps) {
    state->playCursor.position = INT32_MIN;
    Press(kButtonPlay);
    // INT32_MIN minus one wraps through the unsigned cast to INT32_MAX.
    EXPECT_EQ(state->playCursor.position, INT32_MAX);
}

TEST_F(ButtonPanelTest, StopLeavesThePosition) {
    state->playing = 1;
    Press(kButtonStop);
    EXPECT_EQ(state->playing, 0);
    // Nothing marked a first step pending, so stop keeps 40 and the scroll of 128.
    EXPECT_EQ(state->playCursor.position, 40);
    EXPECT_EQ(state->scroll, 128u);
}

TEST_F(ButtonPanelTest, StopBeforeTheFirstStepUndoesPlaysStepBack) {
    Press(kButtonPlay);
    Press(kButtonStop);
    // Play made 39, and this stop, with the first step still pending, returns it to 40.
    EXPECT_EQ(state->playCursor.position, 40);
    Press(kButtonPlay);
    state->firstStepPending = false;  // the stream has played step 40
    state->playCursor.position = 40;
    Press(kButtonStop);
    EXPECT_EQ(state->playCursor.position, 40);
    Press(kButtonStop);  // a second stop changes nothing
    EXPECT_EQ(state->playCursor.position, 40);
}

TEST_F(ButtonPanelTest, BlockModesAlsoWhilePlaying) {
    const BlockMode expected[] = {kBlockSelect, kBlockPaste, kBlockClear};
    for (int playing = 0; playing < 2; ++playing) {
        state->playing = playing;
        for (int m = 0; m < 3; ++m) {
            // 9 is no block mode, so each expected value must come from the press; kButtonEditMode
            // + m reaches buttons 3, 4 and 5.
            state->blockMode = static_cast<BlockMode>(9);
            Press(kButtonEditMode + m);
            EXPECT_EQ(state->blockMode, expected[m]);
        }
    }
}

TEST_F(ButtonPanelTest, SettingsOnlyWhileStoppedOnAnEditableSong) {
    struct Case {
        std::int32_t playing;
        bool editable;
        ScreenMode screenMode;
    };
    // Only the stopped, editable case opens settings; the other three stay on the roll.
    const Case cases[] = {{0, true, kSettingsScreen},
                          {1, true, kRollScreen},
                          {0, false, kRollScreen},
                          {1, false, kRollScreen}};
    for (const Case& c : cases) {
        state->playing = c.playing;
        state->screenMode = kRollScreen;
        Press(kButtonSettings, c.editable);
        EXPECT_EQ(state->screenMode, c.screenMode) << c.playing << " " << c.editable;
    }
}

TEST_F(ButtonPanelTest, SaveEndClosesAndEndsInEveryState) {
    state->playing = 1;
    // Even while playing on a song that is not editable, SAVE/END returns 0 and calls closeEditor
    // once.
    EXPECT_EQ(Press(kButtonSaveEnd, false), 0);
    EXPECT_EQ(closes, 1);
}

TEST_F(ButtonPanelTest, HelpButtonOpensTheHelpAndMissesChangeNothing) {
    const EditorState before = *state;
    EXPECT_EQ(Press(kButtonUnused), 1);
    EXPECT_TRUE(state->helpShown);
    // The misses are button 0's left column and top row, button 4's left column at x 544, and a
    // point off the panel.
    const InputState misses[] = {LeftClick(496, 420), LeftClick(520, 408), LeftClick(544, 444),
                                 LeftClick(300, 300)};
    for (const InputState& input : misses) {
        EXPECT_EQ(HandleButtonPanel(input, *state, true, [this] { ++closes; }), 1);
    }
    // Without a new press nothing reacts, not even SAVE/END.
    EXPECT_EQ(HandleButtonPanel(Mouse(620, 470, 0, kMouseLeft), *state, true, [this] { ++closes; }),
              1);
    // Neither the misses nor the held press called closeEditor or changed the state.
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(state->playing, before.playing);
    EXPECT_EQ(state->blockMode, before.blockMode);
    EXPECT_EQ(state->screenMode, before.screenMode);
    EXPECT_EQ(state->scroll, before.scroll);
    EXPECT_EQ(state->playCursor.position, before.playCursor.position);
}

TEST(SelectTrackTab, TabRowAndItsBorders) {
    struct Case {
        std::int32_t x, y;
        std::int32_t track;
    };
    // Tabs are 64 wide across x 1..255 and answer for y 407..421; x 0, x 256 and the rows above
    // and below miss. Starting on track 2, both a miss and a press on tab 2 keep the clipboard.
    const Case cases[] = {
        {0, 410, 2},   {1, 410, 0},   {63, 410, 0},  {64, 410, 1},  {127, 410, 1},
        {128, 410, 2}, {192, 410, 3}, {255, 410, 3}, {256, 410, 2}, {300, 410, 2},
        {100, 406, 2}, {100, 407, 1}, {100, 421, 1}, {100, 422, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Where(c.x, c.y));
        auto clipboard = std::make_unique<Clipboard>();
        clipboard->start = 3;
        clipboard->end = 9;
        clipboard->count = 6;
        clipboard->data[0] = 77;
        std::int32_t track = 2;
        SelectTrackTab(LeftClick(c.x, c.y), track, *clipboard);
        EXPECT_EQ(track, c.track);
        const bool reset = c.track != 2;
        EXPECT_EQ(clipboard->count, reset ? 0u : 6u);
        EXPECT_EQ(clipboard->start, reset ? 0u : 3u);
        EXPECT_EQ(clipboard->end, reset ? 0u : 9u);
        // Only the range is cleared, never the data.
        EXPECT_EQ(clipboard->data[0], 77u);
    }
}

TEST(SelectTrackTab, NeedsANewPress) {
    auto clipboard = std::make_unique<Clipboard>();
    std::int32_t track = 0;
    SelectTrackTab(Mouse(200, 410, 0, kMouseLeft), track, *clipboard);
    EXPECT_EQ(track, 0);
}

TEST(ToggleOptions, BoxesAndTheLineBetweenThem) {
    struct Case {
        std::int32_t x, y;
        std::uint8_t flipped;
    };
    // The loop box covers x 457..487 and y 409..439, and the low spec box y 441..471; y 440 lies
    // between them and flips nothing. The options start with the loop bit set, so a loop hit
    // clears it.
    const Case cases[] = {
        {457, 409, kLoopOption},
        {487, 439, kLoopOption},
        {456, 420, 0},
        {488, 420, 0},
        {470, 408, 0},
        {470, 440, 0},
        {470, 441, kLowSpecOption},
        {470, 471, kLowSpecOption},
        {470, 472, 0},
        {520, 420, 0},
    };
    for (const Case& c : cases) {
        std::uint8_t options = kLoopOption;
        ToggleOptions(LeftClick(c.x, c.y), options);
        EXPECT_EQ(options, kLoopOption ^ c.flipped) << Where(c.x, c.y);
    }
    std::uint8_t options = 0;
    ToggleOptions(Mouse(470, 420, 0, kMouseLeft), options);
    EXPECT_EQ(options, 0);
}

}  // namespace
