/*
 * Checks the browser backends on their own: the display's RGBA conversion and region joining, the
 * event queue's order and pointer clamping, the message queue and its catalogue, the one-shot
 * closing answer of the file dialogs, and the key rules. Each test drives the public calls in the
 * order the page script would.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/web/web_display.h"
#include "platform/web/web_events.h"
#include "platform/web/web_file_dialogs.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_messages.h"

namespace {

// Each index gets its own red and green (i and 255 - i) and a fixed blue of 7, so a pixel's bytes
// show which entry it came from.
std::array<PaletteEntry, 256> GreyPalette() {
    std::array<PaletteEntry, 256> palette{};
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        palette[static_cast<std::size_t>(i)] =
            PaletteEntry{v, static_cast<std::uint8_t>(255 - i), 7, 0};
    }
    return palette;
}

const std::uint8_t* PixelAt(const WebDisplay& display, int x, int y) {
    // Rows are kScreenWidth pixels of 4 bytes each, with no padding between them.
    return display.Pixels() + (static_cast<std::size_t>(y) * kScreenWidth + x) * 4;
}

}  // namespace

// The changed region becomes RGBA; regions not yet taken join, and taking forgets them.
TEST(WebDisplayTest, ChangedRegionsBecomePixelsAndJoinUntilTaken) {
    WebDisplay display;
    std::vector<std::uint8_t> page(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 9);
    const auto palette = GreyPalette();
    EXPECT_TRUE(display.TakeChanged().Empty());
    // Only the pixel at (20, 10) differs; the rest of the page is index 9.
    page[10 * kScreenWidth + 20] = 200;
    display.Present(page.data(), palette.data(), PageRect{20, 10, 21, 11});
    display.Present(page.data(), palette.data(), PageRect{100, 50, 110, 60});
    const PageRect both = display.TakeChanged();
    EXPECT_EQ(both.left, 20);
    EXPECT_EQ(both.top, 10);
    EXPECT_EQ(both.right, 110);
    EXPECT_EQ(both.bottom, 60);
    EXPECT_TRUE(display.TakeChanged().Empty());
    // Both presents are counted, because each had a non-empty region, even though one take
    // returned both regions.
    EXPECT_EQ(display.ChangedFrames(), 2u);
    const std::uint8_t* changed = PixelAt(display, 20, 10);
    // Index 200 gives red 200, green 255 - 200 = 55, blue 7, and alpha 255 from the layout.
    EXPECT_EQ(changed[0], 200);
    EXPECT_EQ(changed[1], 55);
    EXPECT_EQ(changed[2], 7);
    EXPECT_EQ(changed[3], 255);
    // Inside the second region, index 9 gives red 9.
    EXPECT_EQ(PixelAt(display, 105, 55)[0], 9);
    // Outside every changed region nothing was drawn: still the opaque black of the start.
    EXPECT_EQ(PixelAt(display, 0, 0)[0], 0);
    EXPECT_EQ(PixelAt(display, 0, 0)[3], 255);
    // KeepFrame does nothing on the web, so no region comes back.
    display.KeepFrame();
    EXPECT_TRUE(display.TakeChanged().Empty());
}

// Events come out in order, each press with its own place; the pointer stays on the page.
TEST(WebEventSourceTest, EventsInOrderWithTheirPlacesAndAClampedPointer) {
    WebEventSource events;
    InputEvent press{EventKind::ButtonDown, KeyId::Other, ButtonId::Left};
    press.x = 10;
    press.y = 20;
    events.Push(press);
    events.Push(InputEvent{EventKind::KeyDown, KeyId::S, ButtonId::Left, kModifierCtrl});
    press.x = 30;
    events.Push(press);
    // Each ButtonDown keeps the x it had when pushed, even though press was changed afterwards:
    // Push stores a copy.
    InputEvent out{};
    ASSERT_TRUE(events.PollEvent(out));
    EXPECT_EQ(out.x, 10);
    ASSERT_TRUE(events.PollEvent(out));
    EXPECT_EQ(out.key, KeyId::S);
    EXPECT_EQ(out.modifiers, kModifierCtrl);
    ASSERT_TRUE(events.PollEvent(out));
    EXPECT_EQ(out.x, 30);
    EXPECT_FALSE(events.PollEvent(out));

    // 700 clamps to the last column and -5 to the top row.
    events.PointerMoved(700, -5);
    int x = 0;
    int y = 0;
    events.PointerPosition(x, y);
    EXPECT_EQ(x, kScreenWidth - 1);
    EXPECT_EQ(y, 0);
    events.Push(press);
    // Discarding drops the queued events but leaves the pointer where it is.
    events.DiscardPendingInput();
    EXPECT_FALSE(events.PollEvent(out));
}

// Boxes wait in order until the page closes them.
TEST(WebMessagesTest, BoxesWaitInOrderUntilDismissed) {
    WebMessages messages;
    EXPECT_EQ(messages.Front(), nullptr);
    messages.Show("first", "One");
    messages.Show("second", "Two");
    ASSERT_NE(messages.Front(), nullptr);
    EXPECT_EQ(messages.Front()->caption, "One");
    EXPECT_EQ(messages.Front()->text, "first");
    messages.Dismiss();
    EXPECT_EQ(messages.Front()->text, "second");
    messages.Dismiss();
    EXPECT_EQ(messages.Front(), nullptr);
    // Dismiss on an empty queue does nothing.
    messages.Dismiss();
}

// The page's catalogue translates what it knows; anything else stays English.
TEST(WebMessagesTest, TranslatedByThePagesCatalogue) {
    WebMessages messages;
    // With no catalogue entry, the English text comes back unchanged.
    EXPECT_EQ(messages.Translated("File error!"), "File error!");
    messages.AddTranslation("This is not a valid ZQK file.",
                            "これは有効なZQKファイルではありません");
    EXPECT_EQ(messages.Translated("This is not a valid ZQK file."),
              "これは有効なZQKファイルではありません");
    EXPECT_EQ(messages.Translated("File error!"), "File error!");
    // The box holds the translated text.
    ShowTranslated(messages, "This is not a valid ZQK file.", "File error!");
    EXPECT_EQ(messages.Front()->text, "これは有効なZQKファイルではありません");
}

// A new song gets the page's name; the closing answer holds once, so a failed save
// cannot ask forever.
TEST(WebFileDialogsTest, NewSongNameAndAClosingAnswerThatHoldsOnce) {
    WebFileDialogs dialogs;
    dialogs.newSongPath = "/tune.zqk";
    std::string path;
    // The open dialog ignores its title and flag and answers new file with newSongPath.
    EXPECT_EQ(dialogs.OpenSongDialog(path, "Open", true), kDialogNewFile);
    EXPECT_EQ(path, "/tune.zqk");
    // The default answer is cancel, which closes the song unsaved.
    EXPECT_EQ(dialogs.SaveSongDialog(path, "Save"), kDialogCancelled);
    dialogs.saveAnswer = kDialogReadable;
    EXPECT_EQ(dialogs.SaveSongDialog(path, "Save"), kDialogReadable);
    // The previous call reset saveAnswer, so asking again after a failed save cancels.
    EXPECT_EQ(dialogs.SaveSongDialog(path, "Save"), kDialogCancelled);
}

// Keys by the desktop's rules: notes and digits by place, letters by what they type.
TEST(WebKeysTest, TheDesktopsKeyRules) {
    struct Case {
        BrowserKey browser;
        bool event;
        KeyId key;
        std::uint8_t noteRow;
        std::uint8_t digit;
        std::uint8_t modifiers;
    };
    // The fields of each BrowserKey are, in order: code, key, down, ctrl, shift, repeat. Digit2
    // gives both note row 13 and digit 2, because the digit is read from the code whatever the
    // row. Digit8 is not a note key, so it becomes Digit with 8. KeyU's release still carries row
    // 23 with Shift. A known key's release, such as ArrowLeft, is kept.
    const Case cases[] = {
        {{"KeyZ", "z", true}, true, KeyId::Note, 0, 0, 0},
        {{"KeyZ", "y", true}, true, KeyId::Note, 0, 0, 0},  // a German Z place: still the lowest
                                                            // note
        {{"Digit2", "2", true}, true, KeyId::Note, 13, 2, 0},
        {{"KeyU", "u", false, false, true}, true, KeyId::Note, 23, 0, kModifierShift},
        {{"KeyZ", "z", true, true}, true, KeyId::Z, 0, 0, kModifierCtrl},  // Ctrl+Z: undo, no note
        {{"KeyS", "s", true, true}, true, KeyId::S, 0, 0, kModifierCtrl},
        {{"KeyE", "E", true, true, true}, true, KeyId::E, 0, 0, kModifierCtrl | kModifierShift},
        {{"Digit8", "8", true}, true, KeyId::Digit, 0, 8, 0},
        {{"Digit0", "0", true}, true, KeyId::Other, 0, 0, 0},    // any other press counts
        {{"Digit0", "0", false}, false, KeyId::Other, 0, 0, 0},  // its release does not
        {{"Escape", "Escape", true}, true, KeyId::Escape, 0, 0, 0},
        {{"Space", " ", true}, true, KeyId::Space, 0, 0, 0},
        {{"ArrowLeft", "ArrowLeft", false}, true, KeyId::Left, 0, 0, 0},
        {{"KeyA", "a", true, false, false, true}, false, KeyId::A, 0, 0, 0},  // a repeat
        {{"KeyP", "p", false}, true, KeyId::P, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A repeat or an Other release yields no event; every other case is checked field by
        // field, with its code naming the failing case.
        const std::optional<InputEvent> event = EditorKeyEvent(c.browser);
        ASSERT_EQ(event.has_value(), c.event) << c.browser.code;
        if (!event) continue;
        EXPECT_EQ(event->kind, c.browser.down ? EventKind::KeyDown : EventKind::KeyUp)
            << c.browser.code;
        EXPECT_EQ(event->key, c.key) << c.browser.code;
        EXPECT_EQ(event->noteRow, c.noteRow) << c.browser.code;
        EXPECT_EQ(event->digit, c.digit) << c.browser.code;
        EXPECT_EQ(event->modifiers, c.modifiers) << c.browser.code;
    }
}
