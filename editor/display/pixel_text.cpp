/*
 * Draws and measures one line of text from two bitmap fonts, and draws framed plates. Lay walks
 * the string once: ASCII letters come from the TEXT sheet, with widths read from the artwork.
 * Other characters are decoded from UTF-8 and looked up in the sorted kJapaneseGlyphs list for the
 * JAPANESE sheet. Measuring and drawing both go through Lay, so a measured width matches the
 * advance of the drawn text.
 */
#include "editor/display/pixel_text.h"

#include <algorithm>
#include <iterator>

#include "editor/display/japanese_glyphs.h"
#include "editor/display/sheet_cells.h"

namespace {

constexpr int kBlankWidth = 3;  // a space, or a letter the sheet does not have

Cell LetterCell(char c, TextColour colour) {
    // The sheet starts at the space, 16 letters to a row: 'A' (65) is i 33, column 1, row 2; the
    // yellow set lies kTextYellowY lower.
    const int i = static_cast<unsigned char>(c) - 32;
    const int x = (i % 16) * kTextCellWidth;
    const int y = (i / 16) * kTextCellHeight + (colour == TextColour::Yellow ? kTextYellowY : 0);
    return Cell{x, y, x + kTextCellWidth, y + kTextCellHeight};
}

bool Printable(char c) {
    return c > 32 && c < 127;
}

// A letter is as wide as its picture (shadow included), read from the sheet itself so that
// the artwork alone decides the spacing.
int LetterWidth(const SurfaceBank& bank, char c) {
    const Surface* sheet = bank.SurfaceAt(kSurfaceText);
    if (!Printable(c) || sheet == nullptr) return kBlankWidth;
    const Cell cell = LetterCell(c, TextColour::White);
    // Scans columns right to left and stops at the first with any non-zero pixel: ink in column 5
    // of the cell gives width 6. Only the white copy is measured, so both colours advance alike.
    for (int x = cell.right - 1; x >= cell.left; --x) {
        for (int y = cell.top; y < cell.bottom; ++y) {
            if (sheet->pixels[static_cast<std::size_t>(y * sheet->width + x)] != 0)
                return x - cell.left + 1;
        }
    }
    return kBlankWidth;
}

// The character of UTF-8 `text` at `at` (a broken sequence reads as one unknown
// character); `at` moves past it.
char32_t NextCharacter(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    // Counts continuation bytes from the lead byte, and the mask keeps its payload bits: lead 0xE3
    // has two and keeps 0xE3 & 0x0F = 3.
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t c = lead & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        // A missing or wrong continuation byte ends the character as 0 and is left for the next
        // read.
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return 0;
        c = c << 6 | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    // A stray continuation byte gives 0 as well; 0 finds no glyph, so Lay advances by kBlankWidth.
    return more == 0 ? 0 : c;
}

// The glyph of `c` on the "JAPANESE" sheet, or -1.
int JapaneseGlyph(char32_t c) {
    const auto end = std::end(kJapaneseGlyphs) - 1;  // without the terminating zero
    // A binary search, which relies on the list being in code point order; the index is the
    // glyph's place on the sheet.
    const auto at = std::lower_bound(std::begin(kJapaneseGlyphs), end, c);
    return at != end && *at == c ? static_cast<int>(at - std::begin(kJapaneseGlyphs)) : -1;
}

Cell JapaneseCell(int glyph, TextColour colour) {
    // Rows in one half of the sheet: white glyphs fill the upper half and yellow ones the lower.
    constexpr int kRows = kJapaneseSheetHeight / kJapaneseCellSize / 2;
    const int x = glyph % kJapanesePerRow * kJapaneseCellSize;
    const int y =
        (glyph / kJapanesePerRow + (colour == TextColour::Yellow ? kRows : 0)) * kJapaneseCellSize;
    return Cell{x, y, x + kJapaneseCellSize, y + kJapaneseCellSize};
}

// Draws (when `bank` is given) or measures `text`; returns the x after it. ASCII takes
// the "TEXT" sheet; other characters the "JAPANESE" one, or a blank.
int Lay(const SurfaceBank& sheets, SurfaceBank* bank, int x, int y, std::string_view text,
        TextColour colour) {
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        // Control characters such as a newline advance by kBlankWidth; they do not start a new
        // line.
        if (static_cast<unsigned char>(c) < 0x80) {
            if (bank != nullptr && Printable(c))
                bank->BlitToBack(x, y, LetterCell(c, colour), kSurfaceText);
            x += LetterWidth(sheets, c);
            ++at;
            continue;
        }
        // NextCharacter is only reached at a byte of 0x80 or above, so `at` is inside the text.
        const int glyph = JapaneseGlyph(NextCharacter(text, at));
        if (glyph < 0) {
            x += kBlankWidth;
            continue;
        }
        if (bank != nullptr)
            bank->BlitToBack(x, y - kJapaneseRaise, JapaneseCell(glyph, colour), kSurfaceJapanese);
        x += kJapaneseAdvance;
    }
    return x;
}

}  // namespace

int PixelTextWidth(const SurfaceBank& bank, std::string_view text) {
    return Lay(bank, nullptr, 0, 0, text, TextColour::White);
}

int DrawPixelText(SurfaceBank& bank, int x, int y, std::string_view text, TextColour colour) {
    return Lay(bank, &bank, x, y, text, colour);
}

void DrawPlate(SurfaceBank& bank, const Cell& area) {
    // The fill cell's width is the step in both directions, and pieces at the right and bottom are
    // cut to what is left: 50 px with 16-px tiles gives pieces at 0, 16 and 32, then a 2-px piece
    // at 48.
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
        bank.BlitToBack(x, area.top,
                        Cell{kPlateTopCell.left, kPlateTopCell.top, kPlateTopCell.left + w,
                             kPlateTopCell.bottom},
                        kSurfaceText);
        bank.BlitToBack(x, area.bottom - CellHeight(kPlateBottomCell),
                        Cell{kPlateBottomCell.left, kPlateBottomCell.top, kPlateBottomCell.left + w,
                             kPlateBottomCell.bottom},
                        kSurfaceText);
    }
    // The sides go last, so at the corners they lie over the top and bottom edges.
    for (int y = area.top; y < area.bottom; y += tile) {
        const int h = std::min(tile, area.bottom - y);
        bank.BlitToBack(area.left, y,
                        Cell{kPlateLeftCell.left, kPlateLeftCell.top, kPlateLeftCell.right,
                             kPlateLeftCell.top + h},
                        kSurfaceText);
        bank.BlitToBack(area.right - CellWidth(kPlateRightCell), y,
                        Cell{kPlateRightCell.left, kPlateRightCell.top, kPlateRightCell.right,
                             kPlateRightCell.top + h},
                        kSurfaceText);
    }
}
