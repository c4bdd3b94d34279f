#include "editor/display/pixel_text.h"

#include <algorithm>

#include "editor/display/sheet_cells.h"

namespace {

constexpr int kBlankWidth = 3;  // a space, or a letter the sheet does not have

Cell LetterCell(char c, TextColour colour) {
    const int i = static_cast<unsigned char>(c) - 32;
    const int x = (i % 16) * kTextCellWidth;
    const int y = (i / 16) * kTextCellHeight + (colour == TextColour::Yellow ? kTextYellowY : 0);
    return Cell{x, y, x + kTextCellWidth, y + kTextCellHeight};
}

bool Printable(char c) { return c > 32 && c < 127; }

// A letter is as wide as its picture (shadow included), read from the sheet itself so that
// the artwork alone decides the spacing.
int LetterWidth(const SurfaceBank& bank, char c) {
    const Surface* sheet = bank.SurfaceAt(kSurfaceText);
    if (!Printable(c) || sheet == nullptr) return kBlankWidth;
    const Cell cell = LetterCell(c, TextColour::White);
    for (int x = cell.right - 1; x >= cell.left; --x) {
        for (int y = cell.top; y < cell.bottom; ++y) {
            if (sheet->pixels[static_cast<std::size_t>(y * sheet->width + x)] != 0) return x - cell.left + 1;
        }
    }
    return kBlankWidth;
}

}  // namespace

int PixelTextWidth(const SurfaceBank& bank, std::string_view text) {
    int width = 0;
    for (char c : text) width += LetterWidth(bank, c);
    return width;
}

int DrawPixelText(SurfaceBank& bank, int x, int y, std::string_view text, TextColour colour) {
    for (char c : text) {
        if (Printable(c)) bank.BlitToBack(x, y, LetterCell(c, colour), kSurfaceText);
        x += LetterWidth(bank, c);
    }
    return x;
}

void DrawPlate(SurfaceBank& bank, const Cell& area) {
    const int tile = CellWidth(kPlateFillCell);
    for (int y = area.top; y < area.bottom; y += tile) {
        for (int x = area.left; x < area.right; x += tile) {
            const Cell piece{kPlateFillCell.left, kPlateFillCell.top,
                             kPlateFillCell.left + std::min(tile, area.right - x),
                             kPlateFillCell.top + std::min(tile, area.bottom - y)};
            bank.BlitToBack(x, y, piece, kSurfaceText);
        }
    }
    for (int x = area.left; x < area.right; x += tile) {
        const int w = std::min(tile, area.right - x);
        bank.BlitToBack(x, area.top, Cell{kPlateTopCell.left, kPlateTopCell.top, kPlateTopCell.left + w, kPlateTopCell.bottom},
                        kSurfaceText);
        bank.BlitToBack(x, area.bottom - CellHeight(kPlateBottomCell),
                        Cell{kPlateBottomCell.left, kPlateBottomCell.top, kPlateBottomCell.left + w, kPlateBottomCell.bottom},
                        kSurfaceText);
    }
    for (int y = area.top; y < area.bottom; y += tile) {
        const int h = std::min(tile, area.bottom - y);
        bank.BlitToBack(area.left, y, Cell{kPlateLeftCell.left, kPlateLeftCell.top, kPlateLeftCell.right, kPlateLeftCell.top + h},
                        kSurfaceText);
        bank.BlitToBack(area.right - CellWidth(kPlateRightCell), y,
                        Cell{kPlateRightCell.left, kPlateRightCell.top, kPlateRightCell.right, kPlateRightCell.top + h},
                        kSurfaceText);
    }
}
