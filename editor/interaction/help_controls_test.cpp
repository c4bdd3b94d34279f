#include "editor/interaction/help_controls.h"

#include <gtest/gtest.h>

#include "editor/display/help_page.h"

namespace {

TEST(PanelTipAt, EveryTipsAreaAndNothingElse) {
    for (int t = 0; t < kPanelTipCount; ++t) {
        const HitArea a = PanelTipArea(t);
        EXPECT_EQ(PanelTipAt((a.left + a.right) / 2, (a.top + a.bottom) / 2), t)
            << kPanelTips[t].name;
    }
    EXPECT_EQ(PanelTipAt(568, 468), kHelpTip);
    EXPECT_EQ(PanelTipText(kHelpTip), "Help (F1)");
    EXPECT_EQ(PanelTipText(kButtonCount), "Track I");
    for (const auto& [x, y] : {std::pair{300, 200}, {350, 440}, {490, 440}, {5, 470}})
        EXPECT_EQ(PanelTipAt(x, y), -1) << x << "," << y;
}

// The tip shows once the cursor has rested kTipDelayMs on one item, with no button held
// and no click since; moving to another item or clicking starts the wait again.
TEST(PanelTipToShow, AfterTheCursorRestsOnAnItem) {
    struct Step {
        std::int32_t x, y;
        std::uint32_t nowMs;
        std::uint32_t mouseNew, mouseHeld;
        int tip;
    };
    const Step steps[] = {
        {568, 420, 1000, 0, 0, -1},  // onto Play
        {570, 421, 1799, 0, 0, -1},  // moved within it
        {570, 421, 1800, 0, 0, 1},
        {616, 420, 1900, 0, 0, -1},  // onto Stop
        {616, 420, 2700, 0, 0, 2},
        {616, 420, 2800, kMouseLeft, kMouseLeft, -1},  // clicked
        {616, 420, 3000, 0, 0, -1},
        {616, 420, 3600, 0, 0, 2},
        {616, 420, 3700, 0, kMouseRight, -1},  // a button held
        {300, 200, 4000, 0, 0, -1},            // off the panel
    };
    EditorState state;
    for (const Step& s : steps) {
        InputState input;
        input.cursorX = s.x;
        input.cursorY = s.y;
        input.mouseNew = s.mouseNew;
        input.mouseHeld = s.mouseHeld;
        EXPECT_EQ(PanelTipToShow(input, state, s.nowMs), s.tip) << "at " << s.nowMs;
    }
    state.screenMode = kSettingsScreen;
    InputState onPlay;
    onPlay.cursorX = 568;
    onPlay.cursorY = 420;
    EXPECT_EQ(PanelTipToShow(onPlay, state, 10000), -1);
    EXPECT_EQ(PanelTipToShow(onPlay, state, 20000), -1);
}

}  // namespace
