// A short sign shown over the screen for about a second ("UNDO NOTE", "SAVED"), drawn
// from the "SIGN" sheet's letters and plate, never over the place being edited.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "editor/display/cell.h"
#include "editor/display/screen_language.h"
#include "editor/display/surface_bank.h"
#include "editor/state/sign.h"

// Shows `text` from now on (lower case is shown in capitals, letters the sheet lacks as
// spaces, text past kSignTextCapacity is cut).
void ShowSign(Sign& sign, std::string_view text, std::uint32_t nowMs);

// The place the sign takes: the first of a few places over the note grid that overlaps
// none of `keep`.
Cell SignPlace(std::size_t letters, std::span<const Cell> keep);

// A sign's text in `language`: the whole text's translation, else that of its first
// word's pattern ("UNDO %s") with the rest put in ("NOTE"), else the text itself.
std::string SignInLanguage(std::string_view text, const ScreenLanguage& language);

// Draws the sign while it lasts; afterwards it goes away for good. A translated sign is
// drawn in the pixel letters, an English one in the sign's own.
void DrawSign(SurfaceBank& bank, Sign& sign, std::uint32_t nowMs, std::span<const Cell> keep,
              const ScreenLanguage& language = {});
