// The sign: where it goes (never over the cursor or the field being changed), what it
// shows, and that it goes away after a second.
#include "editor/display/sign.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/support/display/drawing_test_support.h"

namespace {

bool Overlap(const Cell& a, const Cell& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(Sign, PlaceAvoidsEveryCellToKeep) {
    const Cell first = SignPlace(9, {});
    // A cursor on the first place, then on the second too: the sign moves on each time.
    const std::array<Cell, 1> onFirst{
        Cell{first.left + 10, first.top + 2, first.left + 30, first.top + 20}};
    const Cell second = SignPlace(9, onFirst);
    EXPECT_FALSE(Overlap(second, onFirst[0]));
    const std::array<Cell, 2> onBoth{
        onFirst[0], Cell{second.left, second.top, second.left + 4, second.top + 4}};
    const Cell third = SignPlace(9, onBoth);
    for (const Cell& k : onBoth) EXPECT_FALSE(Overlap(third, k));
    // Always on the screen, whatever the length.
    const Cell longest = SignPlace(kSignTextCapacity, {});
    EXPECT_GE(longest.left, 0);
    EXPECT_LE(longest.right, 640);
}

TEST(Sign, TextInCapitalsAndGoneAfterASecond) {
    Sign sign;
    ShowSign(sign, "Undo note?", 1000);
    EXPECT_STREQ(sign.text.data(), "UNDO NOTE ");
    ShowSign(sign, "REDO A VERY LONG NAME INDEED", 1000);
    EXPECT_EQ(std::string(sign.text.data()).size(), kSignTextCapacity);
    TestSheets sheets;
    SurfaceBank& bank = sheets.bank();
    bank.ClearBackBuffer();
    DrawSign(bank, sign, 1000 + kSignShownMs - 1, {});
    EXPECT_TRUE(sign.active);
    // Drawn inside its place only, and all over it (the test sheets are opaque).
    const Cell place = SignPlace(kSignTextCapacity, {});
    int inside = 0, outside = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (bank.BackPage()[y * 640 + x] == 0) continue;
            const bool in =
                x >= place.left && x < place.right && y >= place.top && y < place.bottom;
            (in ? inside : outside) += 1;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(inside, CellWidth(place) * CellHeight(place));
    bank.ClearBackBuffer();
    DrawSign(bank, sign, 1000 + kSignShownMs, {});
    EXPECT_FALSE(sign.active);
    for (int i = 0; i < 640 * 480; ++i) ASSERT_EQ(bank.BackPage()[i], 0);
}

}  // namespace

namespace {

// A catalogue of three texts, as a Japanese locale's would give them.
std::string FakeJapanese(std::string_view english) {
    if (english == "UNDO %s") return "取り消し: %s";
    if (english == "NOTE") return "ノート";
    if (english == "SAVED") return "保存しました";
    return std::string(english);
}

TEST(Sign, TranslatedWholeOrAsPatternAndWord) {
    const ScreenLanguage japanese{FakeJapanese};
    const std::array<std::array<const char*, 2>, 5> cases{{
        {"SAVED", "保存しました"},
        {"UNDO NOTE", "取り消し: ノート"},
        {"UNDO PAN", "取り消し: PAN"},  // a word without a translation stays English
        {"REDO NOTE", "REDO NOTE"},     // no pattern: the whole text stays
        {"EXPORTED", "EXPORTED"},
    }};
    for (const auto& [english, shown] : cases)
        EXPECT_EQ(SignInLanguage(english, japanese), shown) << english;
    EXPECT_EQ(SignInLanguage("UNDO NOTE", ScreenLanguage{}), "UNDO NOTE");
}

}  // namespace
