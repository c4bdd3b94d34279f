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
