// A small proportional pixel font: capitals 7 px high, descenders 2 px below, 1 px between letters.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/artgen/canvas.h"

namespace artgen {

constexpr int kFontAscent = 7;  // rows from the top of a capital to the baseline
constexpr int kFontHeight = 9;  // with descenders

struct TextStyle {
    std::uint8_t colour = 0;
    std::uint8_t shadow = 0;  // 0: none; else drawn 1 px right and down where the text is not
    bool bold = false;        // every stroke one px wider
    int spacing = 1;          // px between letters
};

int TextWidth(std::string_view text, const TextStyle& style);
// Draws text with the top of its capitals at y; returns the x after the last letter.
int DrawText(Canvas& c, int x, int y, std::string_view text, const TextStyle& style);
// Draws text centred horizontally in [x, x + w).
void DrawTextCentred(Canvas& c, int x, int w, int y, std::string_view text, const TextStyle& style);
// The text alone as a picture in `colour` (for scaling into large lettering).
Canvas TextPicture(std::string_view text, std::uint8_t colour, bool bold, int spacing = 1);

}  // namespace artgen
