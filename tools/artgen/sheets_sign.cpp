// The sign the editor shows for a moment ("UNDO NOTE", "SAVED"): a plate in three pieces and a
// fixed-pitch alphabet, laid out as the editor's sign drawing expects.
#include <string>

#include "tools/artgen/font.h"
#include "tools/artgen/palette.h"
#include "tools/artgen/sheets.h"

namespace artgen {

// Must match the editor's sign layout: glyphs 8x10, sixteen to a row, in this order.
constexpr std::string_view kSignAlphabet = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-!";

Canvas DrawSignSheet() {
    Canvas c(128, 50);
    const TextStyle style{kYellow, kInk};
    for (std::size_t i = 0; i < kSignAlphabet.size(); ++i) {
        const int cx = static_cast<int>(i % 16) * 8;
        const int cy = static_cast<int>(i / 16) * 10;
        const std::string letter(1, kSignAlphabet[i]);
        // Centred in the 8 px cell, one row down, so the shadow stays inside the cell.
        DrawText(c, cx + (7 - TextWidth(letter, style)) / 2, cy + 1, letter, style);
    }
    // Plate pieces, 20 px high: left cap (0-5), a middle tile (8-15) and the right cap (16-21).
    const int y = 30;
    for (int x = 0; x < 22; ++x) {
        if (x == 6 || x == 7) continue;
        FillRect(c, x, y + 2, 1, 16, kPanelDark);
        c.Set(x, y, kInk);
        c.Set(x, y + 1, kPanelLight);
        c.Set(x, y + 18, kButtonDark);
        c.Set(x, y + 19, kInk);
    }
    // Rounded ends: outline columns, with the corners cut.
    for (int x : {0, 21}) {
        FillRect(c, x, y, 1, 20, kClear);
        VLine(c, x, y + 2, 16, kInk);
    }
    VLine(c, 1, y + 1, 18, kPanelLight);
    VLine(c, 20, y + 1, 18, kButtonDark);
    c.Set(1, y, kClear);
    c.Set(20, y, kClear);
    c.Set(1, y + 19, kClear);
    c.Set(20, y + 19, kClear);
    c.Set(1, y + 1, kInk);
    c.Set(20, y + 1, kInk);
    c.Set(1, y + 18, kInk);
    c.Set(20, y + 18, kInk);
    // A yellow stripe along the top edge of the face.
    for (int x = 2; x < 20; ++x) {
        if (x == 6 || x == 7) continue;
        c.Set(x, y + 2, kYellowDark);
    }
    return c;
}

}  // namespace artgen

namespace artgen {

// Must match the editor's text drawing: the printable ASCII letters (32..126) in cells of
// 8x10, sixteen to a row, white in rows 0..5 and yellow in rows 6..11, each at the left
// of its cell with a 1 px shadow; then the help page's plate pieces at y 120.
Canvas DrawTextSheet() {
    Canvas c(128, 130);
    for (int half = 0; half < 2; ++half) {
        const TextStyle style{half == 0 ? kWhite : kYellow, kInk};
        for (int ch = 32; ch < 127; ++ch) {
            const int i = ch - 32;
            const int x = (i % 16) * 8;
            const int y = half * 60 + (i / 16) * 10;
            DrawText(c, x, y, std::string(1, static_cast<char>(ch)), style);
        }
    }
    // Plate: fill tile (0..8), top edge (8..16, 2 rows), bottom edge (16..24, 2 rows), left
    // edge (24..26) and right edge (26..28), each 8 px long.
    const int y = 120;
    FillRect(c, 0, y, 8, 8, kPanelDark);
    HLine(c, 8, y, 8, kInk);
    HLine(c, 8, y + 1, 8, kPanelLight);
    HLine(c, 16, y, 8, kButtonDark);
    HLine(c, 16, y + 1, 8, kInk);
    VLine(c, 24, y, 8, kInk);
    VLine(c, 25, y, 8, kPanelLight);
    VLine(c, 26, y, 8, kButtonDark);
    VLine(c, 27, y, 8, kInk);
    return c;
}

}  // namespace artgen
