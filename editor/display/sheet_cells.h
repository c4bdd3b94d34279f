// Where every picture lives (surface numbers and sheet cells) and where things go on
// the 640 x 480 screen. Drawing and hit tests share these numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "editor/display/cell.h"

// ---- Surface numbers ----
constexpr int kSurfaceMusic = 0;          // "MUSIC": background parts, read by BuildBackground only
constexpr int kSurfaceBackground = 1;     // composed piano-roll background, 640x480
constexpr int kSurfaceCursor = 4;         // "CURSOR"
constexpr int kSurfaceNote = 5;           // "NOTE": 100 note icons
constexpr int kSurfaceFigure = 6;         // "FIGURE": digits
constexpr int kSurfaceSetting = 7;        // "SETTING": lower panel and tab underline
constexpr int kSurfaceOk = 8;             // "OK"
constexpr int kSurfaceLev = 10;           // "LEV": horizontal lines
constexpr int kSurfacePer = 11;           // "PER": vertical lines
constexpr int kSurfaceDot = 12;           // "DOT"
constexpr int kSurfaceEnve = 13;          // "ENVE": loaded, never drawn
constexpr int kSurfaceButton = 14;        // "BUTTON": nine buttons
constexpr int kSurfaceMsg = 15;           // "MSG": settings labels
constexpr int kSurfaceDrams = 16;         // "DRAMS": five drum pictures
constexpr int kSurfaceCheck = 17;         // "CHECK": the two option boxes
constexpr int kSurfaceVuno = 18;          // "VUNO": title picture
constexpr int kSurfaceTorva = 19;         // "TORVA": logo
constexpr int kSurfaceSign = 20;          // "SIGN": the sign's letters and plate
constexpr int kSurfaceText = 21;          // "TEXT": letters of the help page, tips and drum names
constexpr int kSurfaceJapanese = 22;      // "JAPANESE": the Japanese letters of those texts
constexpr int kSurfaceWavePreview0 = 30;  // + track (0..2): 128x50 waveform previews
constexpr int kSurfaceEnvelopePreview0 = 40;  // + track (0..2): 64x20 envelope previews
constexpr int kSurfaceMeter = 511;            // "METER": frame meter strips

constexpr int kWavePreviewWidth = 128;
constexpr int kWavePreviewHeight = 50;
constexpr int kEnvelopePreviewWidth = 64;
constexpr int kEnvelopePreviewHeight = 20;

// ---- "CURSOR" sheet (surface 4) ----
constexpr Cell kCursorArrowCell{0, 0, 16, 16};
constexpr Cell kBlockModeDotCell{16, 0, 32, 16};
constexpr Cell kCheckMarkCell{32, 0, 42, 7};
constexpr Cell kSelectionCell{56, 0, 68, 16};
constexpr Cell kEndOfSongMarkerCell{68, 0, 80, 16};
constexpr Cell kLoopStartMarkerCell{44, 16, 56, 32};
constexpr Cell kLoopEndMarkerCell{56, 16, 68, 32};
constexpr Cell kPlayMarkerCell{68, 16, 80, 32};

// Eight animation frames of the selected-field marker: five pictures forward and back.
constexpr int kHighlightFrameCount = 8;
constexpr std::array<std::int32_t, kHighlightFrameCount> kHighlightFrameX{0,  8,  16, 24,
                                                                          32, 24, 16, 8};
constexpr Cell HighlightFrameCell(int frame) {
    const std::int32_t x = kHighlightFrameX[static_cast<std::size_t>(frame & 7)];
    return Cell{x, 16, x + 8, 32};
}

// ---- "NOTE" sheet (surface 5): icon k of 12x12, ten to a row ----
constexpr int kNoteIconCount = 100;
constexpr int kNoteIconSize = 12;
constexpr int kNoteIconsPerRow = 10;
constexpr int kPercussionPanIcon = 99;  // the percussion track draws its pans with this icon
constexpr Cell NoteIconCell(int k) {
    const int x = kNoteIconSize * (k % kNoteIconsPerRow);
    const int y = kNoteIconSize * (k / kNoteIconsPerRow);
    return Cell{x, y, x + kNoteIconSize, y + kNoteIconSize};
}
// All 100 icon cells, made once at compile time.
constexpr std::array<Cell, kNoteIconCount> MakeNoteIconCells() {
    std::array<Cell, kNoteIconCount> cells{};
    for (int k = 0; k < kNoteIconCount; ++k) cells[static_cast<std::size_t>(k)] = NoteIconCell(k);
    return cells;
}
inline constexpr std::array<Cell, kNoteIconCount> kNoteIconCells = MakeNoteIconCells();

// ---- "FIGURE" sheet (surface 6): digit d of 8x16 ----
constexpr int kDigitWidth = 8;
constexpr int kDigitHeight = 16;
constexpr Cell DigitCell(int d) {
    return Cell{kDigitWidth * d, 0, kDigitWidth * (d + 1), kDigitHeight};
}
constexpr int kNumberDigits = 5;  // DrawNumber: five places, right-aligned
constexpr int kNumberWidth = kNumberDigits * kDigitWidth;
constexpr std::int64_t kNumberLargest = 99999;
// Drawn right after a field whose value does not fit: a "SIGN" letter, 3 px down.
constexpr char kNumberClippedMark = '!';
constexpr int kNumberClippedMarkY = 3;

// ---- "DRAMS" sheet (surface 16): five drum pictures of 12x12 ----
constexpr Cell DrumPictureCell(int c) {
    return Cell{12 * c, 0, 12 * c + 12, 12};
}
// Drum picture by key pair (key / 2); -1: keys 22 and 23 have no picture.
constexpr std::array<int, 12> kDrumPictureOfKeyPair{0, 0, 1, 1, 2, 2, 3, 4, 4, 4, 4, -1};
// Drum picture of percussion key 0..23, or -1 when nothing is drawn.
constexpr int DrumPictureOfKey(int key) {
    return (key < 0 || key > 23) ? -1 : kDrumPictureOfKeyPair[static_cast<std::size_t>(key / 2)];
}

// ---- "MSG" sheet (surface 15): labels of the settings screen ----
constexpr Cell kWaveformLabelCell{0, 0, 56, 16};
constexpr Cell kIconLabelCell{56, 0, 112, 16};
constexpr Cell kEnvelopeLabelCell{0, 16, 104, 32};

// ---- "SETTING" sheet (surface 7) ----
constexpr Cell kPanelCell{0, 0, 448, 72};
constexpr Cell kTabUnderlineCell{0, 72, 64, 74};

// ---- "LEV", "PER", "DOT" (surfaces 10, 11, 12) ----
constexpr Cell kSolidLine512Cell{0, 0, 512, 1};
constexpr Cell kDottedLine512Cell{0, 1, 512, 2};
constexpr Cell kSolidLine256Cell{0, 0, 256, 1};
constexpr Cell kSolidLine200Cell{0, 0, 1, 200};
constexpr Cell kDottedLine200Cell{1, 0, 2, 200};
constexpr Cell kSolidLine128Cell{0, 0, 1, 128};
constexpr Cell kDotCell{0, 0, 2, 2};

// ---- Whole-sheet cells ----
constexpr Cell kButtonSheetCell{0, 0, 144, 72};
constexpr Cell kCheckSheetCell{0, 0, 32, 64};
constexpr Cell kOkSheetCell{0, 0, 48, 24};
constexpr Cell kNoteSheetCell{0, 0, 120, 120};
constexpr Cell kVunoSheetCell{0, 0, 128, 128};
constexpr Cell kTorvaSheetCell{0, 0, 128, 56};
constexpr Cell kBackgroundCell{0, 0, 640, 480};
constexpr Cell kWavePreviewCell{0, 0, 128, 50};
constexpr Cell kEnvelopePreviewCell{0, 0, 64, 16};  // the lower 4 rows are never shown

// ---- "METER" sheet (surface 511) ----
constexpr Cell kMeterStartCell{0, 0, 4, 480};
constexpr Cell kMeterEndCell{28, 0, 32, 480};

// ---- "MUSIC" sheet (surface 0), read by BuildBackground only ----
constexpr Cell kKeyboardCell{0, 0, 36, 144};     // one octave, 12 rows of 12
constexpr Cell kBarTileCell{36, 0, 48, 144};     // step column with a solid line
constexpr Cell kBeatTileCell{48, 0, 60, 144};    // with a dotted line
constexpr Cell kColumnTileCell{60, 0, 72, 144};  // without line
constexpr Cell kPanLabelCell{0, 144, 36, 228};
constexpr Cell kPanBarTileCell{36, 144, 48, 228};
constexpr Cell kPanBeatTileCell{48, 144, 60, 228};
constexpr Cell kPanColumnTileCell{60, 144, 72, 228};
constexpr Cell kRulerCell{0, 240, 12, 256};
constexpr Cell kLeftBorderCell{16, 240, 24, 248};
constexpr Cell kRightBorderCell{32, 240, 40, 248};
constexpr Cell kTopBorderCell{24, 232, 32, 240};
constexpr Cell kBottomBorderCell{24, 248, 32, 256};
constexpr Cell kNamePlateCell{40, 240, 128, 256};

// ---- Piano-roll screen layout (px) ----
constexpr int kStepWidth = 12;       // one grid column
constexpr int kVisibleColumns = 48;  // columns that show steps
constexpr int kStepsPerBar = 16;
constexpr int kGridLeft = 44;    // x of column 0
constexpr int kGridRight = 632;  // the grid has a 49th column (620..632) that never shows notes
constexpr int kKeyRowHeight = 12;
constexpr int kKeyRowsTop = 16;      // key 23's row
constexpr int kKeyRowsBottom = 304;  // below key 0's row
constexpr int kUpperKeyboardY = 16;
constexpr int kLowerKeyboardY = 160;
constexpr int kKeyboardX = 8;
constexpr int kRulerTop = 304;
constexpr int kRulerBottom = 320;
constexpr int kRulerLeft = 8;
constexpr int kPanLaneTop = 320;
constexpr int kPanLaneBottom = 404;
constexpr int kPanLabelX = 8;
constexpr int kLeftStripRight = 8;    // x 0..8, y 8..408 scrolls back
constexpr int kRightStripLeft = 632;  // x 632..640, y 8..408 scrolls forward
constexpr int kStripTop = 8;
constexpr int kStripBottom = 408;
// The strips are drawn over the whole height of the frame but scroll only beside the
// key rows, ruler and pan lane: resting on the frame's corners scrolls nothing.
constexpr int kStripHitTop = 16;
constexpr int kStripHitBottom = 404;
// In a window the pointer can stand a little past the page's right edge; the strip
// still scrolls there.
constexpr int kRightStripHitRight = 643;
constexpr int kTopBorderY = 8;
constexpr int kBottomBorderY = 404;

// Left edge of grid column i (0..48).
constexpr int ColumnX(int i) {
    return kGridLeft + kStepWidth * i;
}
// Note and pan icons sit 1 px left of their column, centred on its line.
constexpr int IconX(int i) {
    return 43 + kStepWidth * i;
}
// Top of key j's row (key 23 at the top, key 0 at the bottom).
constexpr int KeyRowTop(int key) {
    return 292 - kKeyRowHeight * key;
}
// Top of the pan lane row of pan code p (1..7; 7 at the top).
constexpr int PanRowTop(int pan) {
    return 404 - kKeyRowHeight * pan;
}

// Bar numbers: scroll / 16 + 1, + 2, + 3 at these x, y 304.
constexpr std::array<int, 3> kBarNumberX{26, 218, 410};
constexpr int kBarNumberY = 304;

// ---- Lower panel ----
constexpr int kPanelX = 0;
constexpr int kPanelY = 406;
constexpr int kTabWidth = 64;  // tab t: x 64t..64t+64, y 406..422
constexpr int kTabTop = 406;
constexpr int kTabBottom = 422;
constexpr int kTabUnderlineY = 420;  // at x 64 * track
constexpr int kCheckBoxesX = 456;    // "CHECK" whole, x 456..488
constexpr int kCheckBoxesY = 408;
constexpr int kCheckBoxesRight = 488;
constexpr int kLoopBoxTop = 408;     // y 408..440
constexpr int kLowSpecBoxTop = 440;  // y 440..472
constexpr int kCheckBoxesBottom = 472;
constexpr int kLoopCheckMarkX = 456, kLoopCheckMarkY = 408;
constexpr int kLowSpecCheckMarkX = 456, kLowSpecCheckMarkY = 440;
constexpr int kButtonsX = 496;  // button (c, r) at x 496 + 48c, y 408 + 24r
constexpr int kButtonsY = 408;
constexpr int kButtonWidth = 48;
constexpr int kButtonHeight = 24;
constexpr int kBlockModeDotY = 432;  // at x 496 + 48 * blockMode
constexpr int kOkButtonX = 592, kOkButtonY = 456;
constexpr int kTrackIconX = 171, kTrackIconY = 423;
constexpr int kWavePreviewX = 187, kWavePreviewY = 424;
constexpr int kEnvelopePreviewX = 120, kEnvelopePreviewY = 459;
// Numbers (DrawNumber fields, 40 px wide, left edge given).
constexpr int kVolumeNumberX = 64, kVolumeNumberY = 423;  // volume, or drumVolume on track 3
constexpr int kLengthNumberX = 64, kLengthNumberY = 441;
constexpr int kOctaveNumberX = 64, kOctaveNumberY = 459;
constexpr int kPositionNumberX = 400, kPositionNumberY = 423;
constexpr int kRecordMarkX = 412, kRecordMarkY = 409;  // "REC" beside "Song" while recording
constexpr int kMusicSizeNumberX = 400, kMusicSizeNumberY = 441;
constexpr int kMusicWaitNumberX = 400, kMusicWaitNumberY = 459;

// Settings field f: its highlight at (x, 406 + y), its number 8 px to the right.
constexpr int kSettingsFieldCount = 5;
constexpr std::array<int, kSettingsFieldCount> kSettingsFieldX{56, 56, 56, 392, 392};
constexpr std::array<int, kSettingsFieldCount> kSettingsFieldY{17, 35, 53, 35, 53};
constexpr int kSettingsFieldWidth = 48;  // highlight and number
constexpr int kSettingsFieldHeight = 16;

// ---- Settings screen, upper area ----
constexpr int kWaveBoxLeft = 64, kWaveBoxTop = 54, kWaveBoxRight = 576, kWaveBoxBottom = 254;
constexpr int kWaveCentreY = 154;  // value 0, dotted line
constexpr int kWaveCentreX = 320;
constexpr int kEnvelopeBoxLeft = 320, kEnvelopeBoxTop = 270;
constexpr int kEnvelopeBoxRight = 576, kEnvelopeBoxBottom = 398;  // value v at y 398 - v
constexpr int kWaveSampleWidth = 2;                               // 256 samples across the wave box
constexpr int kEnvelopePointWidth = 4;                // 64 points across the envelope box
constexpr int kIconPickerX = 64, kIconPickerY = 270;  // icon k at (64 + 12(k%10), 270 + 12(k/10))
constexpr int kWaveformLabelX = 64, kWaveformLabelY = 38;
constexpr int kIconLabelX = 64, kIconLabelY = 254;
constexpr int kEnvelopeLabelX = 320, kEnvelopeLabelY = 254;

// ---- Splash ----
constexpr int kLogoX = 256, kLogoY = 156;
constexpr int kTitlePictureX = 256, kTitlePictureY = 120;

// ---- Hit areas: a press counts strictly inside (left < x < right, top < y < bottom) ----
struct HitArea {
    std::int32_t left, top, right, bottom;
};
constexpr bool Hits(const HitArea& a, std::int32_t x, std::int32_t y) {
    return a.left < x && x < a.right && a.top < y && y < a.bottom;
}

// Piano roll. Column 48 (x 620..631) is hit although its notes are never drawn.
constexpr HitArea kNoteGridHit{kGridLeft, kKeyRowsTop, kGridRight, kKeyRowsBottom};
constexpr HitArea kRulerHit{kGridLeft, kRulerTop, kGridRight, kRulerBottom};
constexpr HitArea kPanLaneHit{kGridLeft, kPanLaneTop, kGridRight, kPanLaneBottom};
constexpr HitArea kLeftStripHit{-1, kStripHitTop, kLeftStripRight, kStripHitBottom};  // x 0..7
constexpr HitArea kRightStripHit{kRightStripLeft, kStripHitTop, kRightStripHitRight,
                                 kStripHitBottom};
// A loop marker is grabbed in its ruler column anywhere below the note grid (ruler, pan
// lane or panel), a taller area than the marker's picture on the ruler.
constexpr std::int32_t kMarkerGrabTop = kRulerTop;

// Lower panel.
constexpr int kTrackTabCount = 4;
constexpr HitArea kTrackTabsHit{kPanelX, kTabTop, kPanelX + kTrackTabCount* kTabWidth, kTabBottom};
constexpr HitArea kLoopBoxHit{kCheckBoxesX, kLoopBoxTop, kCheckBoxesRight, kLowSpecBoxTop};
constexpr HitArea kLowSpecBoxHit{kCheckBoxesX, kLowSpecBoxTop, kCheckBoxesRight, kCheckBoxesBottom};
constexpr int kButtonCount = 9;  // three rows of three
constexpr HitArea ButtonHit(int i) {
    const int left = kButtonsX + kButtonWidth * (i % 3);
    const int top = kButtonsY + kButtonHeight * (i / 3);
    return HitArea{left, top, left + kButtonWidth, top + kButtonHeight};
}

// Settings screen.
constexpr HitArea SettingsFieldHit(int f) {
    const int left = kSettingsFieldX[static_cast<std::size_t>(f)];
    const int top = kPanelY + kSettingsFieldY[static_cast<std::size_t>(f)];
    return HitArea{left, top, left + kSettingsFieldWidth, top + kSettingsFieldHeight};
}
constexpr HitArea kIconPickerHit{kIconPickerX, kIconPickerY,
                                 kIconPickerX + CellWidth(kNoteSheetCell),
                                 kIconPickerY + CellHeight(kNoteSheetCell)};
constexpr HitArea kWaveBoxHit{kWaveBoxLeft, kWaveBoxTop, kWaveBoxRight, kWaveBoxBottom};
constexpr HitArea kEnvelopeBoxHit{kEnvelopeBoxLeft, kEnvelopeBoxTop, kEnvelopeBoxRight,
                                  kEnvelopeBoxBottom};
constexpr HitArea kOkButtonHit{kOkButtonX, kOkButtonY, kOkButtonX + CellWidth(kOkSheetCell),
                               kOkButtonY + CellHeight(kOkSheetCell)};

// ---- "SIGN" sheet (surface 20) ----
// "SIGN" sheet: 8x10 letters, sixteen to a row, in the order of kSignAlphabet, then the
// plate's left cap, middle tile and right cap, 20 px high.
constexpr int kSignSheetWidth = 128;
constexpr int kSignSheetHeight = 50;
inline constexpr std::string_view kSignAlphabet = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-!";
constexpr int kSignLetterWidth = 8;
constexpr int kSignLetterHeight = 10;
// The letter's cell; a letter the sheet lacks gives the space.
constexpr Cell SignLetterCell(char c) {
    const std::size_t at = kSignAlphabet.find(c);
    const int i = at == std::string_view::npos ? 0 : static_cast<int>(at);
    const int x = (i % 16) * kSignLetterWidth;
    const int y = (i / 16) * kSignLetterHeight;
    return Cell{x, y, x + kSignLetterWidth, y + kSignLetterHeight};
}
constexpr Cell kSignLeftCapCell{0, 30, 6, 50};
constexpr Cell kSignMiddleCell{8, 30, 16, 50};
constexpr Cell kSignRightCapCell{16, 30, 22, 50};

// ---- "TEXT" sheet (surface 21) ----
// Printable ASCII (32..126) in 8x10 cells, sixteen to a row, each letter at the left of
// its cell with its shadow: white from y 0, yellow from y 60. A letter is as wide as its
// picture. Then the plate pieces of the help page at y 120.
constexpr int kTextSheetWidth = 128;
constexpr int kTextSheetHeight = 130;
constexpr int kTextCellWidth = 8;
constexpr int kTextCellHeight = 10;
constexpr int kTextLineHeight = 11;  // baseline to baseline
constexpr int kTextYellowY = 60;
constexpr Cell kPlateFillCell{0, 120, 8, 128};
constexpr Cell kPlateTopCell{8, 120, 16, 122};
constexpr Cell kPlateBottomCell{16, 120, 24, 122};
constexpr Cell kPlateLeftCell{24, 120, 26, 128};
constexpr Cell kPlateRightCell{26, 120, 28, 128};

// ---- "JAPANESE" sheet (surface 22) ----
// The characters of japanese_glyphs.h in cells of 12x12 (an 11x11 glyph and its shadow),
// sixteen to a row, white, then the same rows in yellow. A glyph stands 3 px above the
// capitals' top so that it sits on the same baseline.
constexpr int kJapaneseCellSize = 12;
constexpr int kJapanesePerRow = 16;
constexpr int kJapaneseAdvance = 12;
constexpr int kJapaneseRaise = 3;
constexpr int kJapaneseLineHeight = 13;  // baseline to baseline, with a pixel between lines
