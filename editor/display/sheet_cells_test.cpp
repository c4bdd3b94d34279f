// Every area a handler hit-tests lies on the picture drawn for it, computed from the
// numbers the drawing uses; the few areas that reach past their picture on purpose are
// named, and the test checks that they still do.
#include "editor/display/sheet_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/display_out.h"

namespace {

constexpr Cell At(int x, int y, const Cell& picture) {
    return Cell{x, y, x + CellWidth(picture), y + CellHeight(picture)};
}

Cell Union(const Cell& a, const Cell& b) {
    return Cell{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

struct HitCase {
    std::string name;
    HitArea hit;
    Cell drawn;
    bool reachesPast;  // named exception: the hit area is larger than its picture
};

std::vector<HitCase> Cases() {
    std::vector<HitCase> cases = {
        {"note grid", kNoteGridHit,
         Cell{kGridLeft, kUpperKeyboardY, kGridRight, kLowerKeyboardY + CellHeight(kKeyboardCell)},
         false},
        {"ruler", kRulerHit,
         Cell{kRulerLeft, kRulerTop, kGridRight, kRulerTop + CellHeight(kRulerCell)}, false},
        {"pan lane", kPanLaneHit,
         Cell{kGridLeft, kPanLaneTop, kGridRight, kPanLaneTop + CellHeight(kPanColumnTileCell)},
         false},
        {"left strip", kLeftStripHit, Cell{0, kStripTop, CellWidth(kLeftBorderCell), kStripBottom},
         false},
        // The pointer may stand past the page's edge in a window; the strip scrolls there too.
        {"right strip", kRightStripHit,
         Cell{kRightStripLeft, kStripTop, kRightStripLeft + CellWidth(kRightBorderCell),
              kStripBottom},
         true},
        // A loop marker is grabbed in its column anywhere below the note grid.
        {"loop marker in column 10",
         HitArea{ColumnX(10), kMarkerGrabTop, ColumnX(10) + kStepWidth,
                 std::numeric_limits<std::int32_t>::max()},
         At(ColumnX(10), kRulerTop, kLoopStartMarkerCell), true},
        {"track tabs", kTrackTabsHit, At(kPanelX, kPanelY, kPanelCell), false},
        {"loop box", kLoopBoxHit, At(kCheckBoxesX, kCheckBoxesY, kCheckSheetCell), false},
        {"low-spec box", kLowSpecBoxHit, At(kCheckBoxesX, kCheckBoxesY, kCheckSheetCell), false},
        {"icon picker", kIconPickerHit, At(kIconPickerX, kIconPickerY, kNoteSheetCell), false},
        {"waveform box", kWaveBoxHit,
         Cell{kWaveBoxLeft, kWaveBoxTop, kWaveBoxRight + CellWidth(kSolidLine200Cell),
              kWaveBoxBottom + CellHeight(kSolidLine512Cell)},
         false},
        {"envelope box", kEnvelopeBoxHit,
         Cell{kEnvelopeBoxLeft, kEnvelopeBoxTop, kEnvelopeBoxRight + CellWidth(kSolidLine128Cell),
              kEnvelopeBoxBottom + CellHeight(kSolidLine256Cell)},
         false},
        {"OK button", kOkButtonHit, At(kOkButtonX, kOkButtonY, kOkSheetCell), false},
    };
    for (int i = 0; i < kButtonCount; ++i) {
        cases.push_back({"button " + std::to_string(i), ButtonHit(i),
                         At(kButtonsX, kButtonsY, kButtonSheetCell), false});
    }
    // A field is its highlight and the number beside it.
    const int numberX[kSettingsFieldCount] = {kVolumeNumberX, kLengthNumberX, kOctaveNumberX,
                                              kMusicSizeNumberX, kMusicWaitNumberX};
    const int numberY[kSettingsFieldCount] = {kVolumeNumberY, kLengthNumberY, kOctaveNumberY,
                                              kMusicSizeNumberY, kMusicWaitNumberY};
    for (int f = 0; f < kSettingsFieldCount; ++f) {
        const auto i = static_cast<std::size_t>(f);
        const Cell highlight =
            At(kSettingsFieldX[i], kPanelY + kSettingsFieldY[i], HighlightFrameCell(0));
        const Cell number{numberX[f], numberY[f], numberX[f] + kNumberWidth,
                          numberY[f] + kDigitHeight};
        cases.push_back({"settings field " + std::to_string(f), SettingsFieldHit(f),
                         Union(highlight, number), false});
    }
    return cases;
}

bool OnPicture(const Cell& c, int x, int y) {
    return c.left <= x && x < c.right && c.top <= y && y < c.bottom;
}

TEST(HitAreas, LieOnTheirPicturesOrAreNamedExceptions) {
    for (const HitCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        int hits = 0;
        int outside = 0;
        // A margin round the page catches areas that reach past it.
        for (int y = -16; y < kScreenHeight + 16; ++y) {
            for (int x = -16; x < kScreenWidth + 16; ++x) {
                if (!Hits(c.hit, x, y)) continue;
                ++hits;
                if (!OnPicture(c.drawn, x, y)) ++outside;
            }
        }
        EXPECT_GT(hits, 0);
        if (c.reachesPast) {
            EXPECT_GT(outside, 0) << "no longer reaches past its picture: drop the exception";
        } else {
            EXPECT_EQ(outside, 0);
        }
    }
}

// One press does one thing on each screen (the OK button sits where button 8 is drawn
// on the piano roll, but the two screens never share a frame).
TEST(HitAreas, AreasOfOneScreenDoNotOverlap) {
    std::vector<HitArea> roll{kNoteGridHit,   kRulerHit,     kPanLaneHit, kLeftStripHit,
                              kRightStripHit, kTrackTabsHit, kLoopBoxHit, kLowSpecBoxHit};
    for (int i = 0; i < kButtonCount; ++i) roll.push_back(ButtonHit(i));
    std::vector<HitArea> settings{kTrackTabsHit, kIconPickerHit, kWaveBoxHit, kEnvelopeBoxHit,
                                  kOkButtonHit};
    for (int f = 0; f < kSettingsFieldCount; ++f) settings.push_back(SettingsFieldHit(f));
    for (const auto* areas : {&roll, &settings}) {
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const auto count = std::count_if(areas->begin(), areas->end(),
                                                 [&](const HitArea& a) { return Hits(a, x, y); });
                ASSERT_LE(count, 1) << (areas == &roll ? "roll " : "settings ") << x << ", " << y;
            }
        }
    }
}

}  // namespace
