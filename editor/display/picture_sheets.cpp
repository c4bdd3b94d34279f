// Loading the picture sheets, composing the background, drawing numbers.
#include "editor/display/picture_sheets.h"

#include <algorithm>

// The palette is loaded before any picture, and MUSIC is left out of kPictureLoadOrder because
// BuildBackground loads it itself.
void LoadAllPictures(SurfaceBank& bank) {
    bank.LoadPalette(kPaletteSheet.name);
    BuildBackground(bank);
    for (const PictureSheet& sheet : kPictureLoadOrder) {
        bank.LoadPicture(sheet.name, sheet.width, sheet.height, sheet.surface);
    }
}

namespace {
void Tile(SurfaceBank& bank, int x, int y, const Cell& cell) {
    bank.BlitSurfaceToSurface(x, y, cell, kSurfaceMusic, kSurfaceBackground);
}

// Column, beat and bar tiles over one band of the grid, beat and bar lines drawn last.
void TileBand(SurfaceBank& bank, int y, const Cell& column, const Cell& beat, const Cell& bar) {
    // Later loops draw over earlier ones, so a step that begins a bar ends up with the bar tile
    // rather than the beat tile; the test expects beats every 48 px and bars every 192 px.
    for (int x = kGridLeft; x < kGridRight; x += kStepWidth) Tile(bank, x, y, column);
    for (int x = kGridLeft; x < kGridRight; x += 4 * kStepWidth) Tile(bank, x, y, beat);
    for (int x = kGridLeft; x < kGridRight; x += kStepsPerBar * kStepWidth) Tile(bank, x, y, bar);
}
}  // namespace

void BuildBackground(SurfaceBank& bank) {
    bank.LoadPicture(kMusicSheet.name, kMusicSheet.width, kMusicSheet.height, kMusicSheet.surface);
    // Pixels that no tile covers keep this fill; the test reads them as 0.
    bank.CreateBlankSurface(kScreenWidth, kScreenHeight, kSurfaceBackground);
    bank.FillSurface(kSurfaceBackground);

    Tile(bank, kKeyboardX, kUpperKeyboardY, kKeyboardCell);
    Tile(bank, kKeyboardX, kLowerKeyboardY, kKeyboardCell);
    TileBand(bank, kUpperKeyboardY, kColumnTileCell, kBeatTileCell, kBarTileCell);
    TileBand(bank, kLowerKeyboardY, kColumnTileCell, kBeatTileCell, kBarTileCell);
    Tile(bank, kPanLabelX, kPanLaneTop, kPanLabelCell);
    TileBand(bank, kPanLaneTop, kPanColumnTileCell, kPanBeatTileCell, kPanBarTileCell);
    for (int x = kRulerLeft; x < kGridRight; x += kStepWidth) Tile(bank, x, kRulerTop, kRulerCell);
    // The last tile may run past kStripBottom; the bottom border is tiled afterwards and covers
    // that overlap, which the test checks at (0, 407).
    for (int y = kStripTop; y < kStripBottom; y += CellHeight(kLeftBorderCell)) {
        Tile(bank, 0, y, kLeftBorderCell);
        Tile(bank, kRightStripLeft, y, kRightBorderCell);
    }
    for (int x = 0; x <= 632; x += 8) {
        Tile(bank, x, kTopBorderY, kTopBorderCell);
        Tile(bank, x, kBottomBorderY, kBottomBorderCell);
    }
    // Drawn after the top border, so the plate lies over its left end.
    Tile(bank, 0, 0, kNamePlateCell);
    for (int t = 0; t < 3; ++t) {
        bank.CreateBlankSurface(kWavePreviewWidth, kWavePreviewHeight, kSurfaceWavePreview0 + t);
        bank.CreateBlankSurface(kEnvelopePreviewWidth, kEnvelopePreviewHeight,
                                kSurfaceEnvelopePreview0 + t);
    }
}

void DrawNumber(SurfaceBank& bank, std::int64_t shown, int x, int y) {
    const int last = x + kNumberWidth - kDigitWidth;
    // Clamping turns every negative value into 0 and caps large ones, so five places always
    // suffice and the cast cannot overflow.
    const auto value =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(shown, 0, kNumberLargest));
    // This tests the unclamped value: 99999 draws no mark, while 100000 draws 99999 with the mark.
    if (shown > kNumberLargest) {
        bank.BlitToBack(x + kNumberWidth, y + kNumberClippedMarkY,
                        SignLetterCell(kNumberClippedMark), kSurfaceSign);
    }
    // E.g. 44100: d4 4, rest 4100; d3 4, rest 100; d2 1, rest 0; d1 0, d0 0.
    std::int32_t rest = value;
    const std::int32_t d4 = rest / 10000;
    rest -= d4 * 10000;
    const std::int32_t d3 = rest / 1000;
    rest -= d3 * 1000;
    const std::int32_t d2 = rest / 100;
    rest -= d2 * 100;
    const std::int32_t d1 = rest / 10;
    const std::int32_t d0 = rest - d1 * 10;
    // A place is drawn once value reaches it, whatever its digit, so 300 draws 3, 0, 0 and only
    // the leading zeros stay blank.
    if (value > 9999) bank.BlitToBack(last - 4 * kDigitWidth, y, DigitCell(d4), kSurfaceFigure);
    if (value > 999) bank.BlitToBack(last - 3 * kDigitWidth, y, DigitCell(d3), kSurfaceFigure);
    if (value > 99) bank.BlitToBack(last - 2 * kDigitWidth, y, DigitCell(d2), kSurfaceFigure);
    if (value > 9) bank.BlitToBack(last - kDigitWidth, y, DigitCell(d1), kSurfaceFigure);
    bank.BlitToBack(last, y, DigitCell(d0), kSurfaceFigure);
}
