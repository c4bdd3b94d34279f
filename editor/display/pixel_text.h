// Lines of text in the editor's own pixel letters (the "TEXT" sheet), and the plate the
// help page and the tips stand on.
#pragma once

#include <string_view>

#include "editor/display/cell.h"
#include "editor/display/surface_bank.h"

enum class TextColour { White, Yellow };

// Width in pixels of `text` (UTF-8) as DrawPixelText draws it (characters that neither
// the "TEXT" nor the "JAPANESE" sheet has count as blanks).
int PixelTextWidth(const SurfaceBank& bank, std::string_view text);

// Draws `text` with the top of its capitals at y; returns the x after it.
int DrawPixelText(SurfaceBank& bank, int x, int y, std::string_view text, TextColour colour);

// A framed dark plate filling `area` (its size a multiple of 8 looks best).
void DrawPlate(SurfaceBank& bank, const Cell& area);
