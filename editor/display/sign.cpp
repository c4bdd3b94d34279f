/*
 * Keeps a short message on screen for kSignShownMs. ShowSign stores the text, cut to
 * kSignTextCapacity, in capitals and with any letter missing from kSignAlphabet made a space, and
 * records the time and the active flag. DrawSign runs every frame: it clears the flag once the
 * time is up, and otherwise draws either a translated text in pixel letters or the stored text in
 * the sign sheet's letter cells. Both go on a plate from DrawSignPlate, placed at the first of
 * SignPlace's four candidates that overlaps no cell to keep.
 */
#include "editor/display/sign.h"

#include <algorithm>
#include <cstring>

#include "editor/display/pixel_text.h"
#include "editor/display/sheet_cells.h"

namespace {

// Cells are half-open, so two cells that only share an edge, such as right 100 and left 100, do
// not overlap.
bool Overlap(const Cell& a, const Cell& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The plate behind `letters` sign letters (or as many 8 px tiles of other text).
Cell DrawSignPlate(SurfaceBank& bank, std::size_t letters, std::span<const Cell> keep) {
    const Cell place = SignPlace(letters, keep);
    int x = place.left;
    bank.BlitToBack(x, place.top, kSignLeftCapCell, kSurfaceSign);
    x += CellWidth(kSignLeftCapCell);
    // This draws letters + 1 middle tiles, the same width SignPlace reserves. The extra tile
    // leaves half a tile of margin on each side, because the letters start half a middle cell in.
    for (std::size_t i = 0; i <= letters; ++i) {
        bank.BlitToBack(x, place.top, kSignMiddleCell, kSurfaceSign);
        x += CellWidth(kSignMiddleCell);
    }
    bank.BlitToBack(x, place.top, kSignRightCapCell, kSurfaceSign);
    return place;
}

}  // namespace

std::string SignInLanguage(std::string_view text, const ScreenLanguage& language) {
    if (language.translate == nullptr) return std::string(text);
    std::string whole = language.Text(text);
    // A changed whole text wins. Only an unchanged one falls back to a pattern: "UNDO NOTE" gives
    // "UNDO %s", and the pattern's %s slot takes the translation of "NOTE".
    if (whole != text) return whole;
    // "UNDO NOTE": the pattern "UNDO %s" and the word "NOTE".
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return whole;
    const std::string english = std::string(text.substr(0, blank)) + " %s";
    std::string pattern = language.Text(english);
    const std::size_t slot = pattern.find("%s");
    // An untranslated pattern, or one without %s, keeps the whole text. So "REDO NOTE" stays
    // English even when "NOTE" has a translation.
    if (pattern == english || slot == std::string::npos) return whole;
    return pattern.replace(slot, 2, language.Text(text.substr(blank + 1)));
}

void ShowSign(Sign& sign, std::string_view text, std::uint32_t nowMs) {
    // The array is zeroed first so the stored letters end at the first NUL, which strlen in
    // DrawSign relies on.
    sign.text.fill('\0');
    const std::size_t n = std::min(text.size(), kSignTextCapacity);
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        sign.text[i] = kSignAlphabet.find(c) == std::string_view::npos ? ' ' : c;
    }
    sign.shownAtMs = nowMs;
    sign.active = true;
}

Cell SignPlace(std::size_t letters, std::span<const Cell> keep) {
    const int width = CellWidth(kSignLeftCapCell) + CellWidth(kSignRightCapCell) +
                      static_cast<int>(letters + 1) * CellWidth(kSignMiddleCell);
    const int height = CellHeight(kSignMiddleCell);
    // Over the grid: top middle, bottom middle, then the top corners.
    const int places[][2] = {
        {(640 - width) / 2, 24}, {(640 - width) / 2, 270}, {52, 24}, {620 - width, 24}};
    for (const auto& p : places) {
        const Cell c{p[0], p[1], p[0] + width, p[1] + height};
        if (std::none_of(keep.begin(), keep.end(), [&c](const Cell& k) { return Overlap(c, k); }))
            return c;
    }
    // Everything is taken (cannot happen with a cursor and one field): keep the first place.
    return Cell{places[0][0], places[0][1], places[0][0] + width, places[0][1] + height};
}

void DrawSign(SurfaceBank& bank, Sign& sign, std::uint32_t nowMs, std::span<const Cell> keep,
              const ScreenLanguage& language) {
    if (!sign.active) return;
    // The unsigned subtraction gives the elapsed time even if the millisecond counter wrapped
    // between the two readings.
    if (nowMs - sign.shownAtMs >= kSignShownMs) {
        sign.active = false;
        return;
    }
    const std::size_t letters = std::strlen(sign.text.data());
    if (language.translate != nullptr) {
        const std::string text = SignInLanguage(sign.text.data(), language);
        // Only a text that the language actually changed is drawn in pixel letters. An unchanged
        // one falls through to the sheet letters.
        if (text != sign.text.data()) {
            // In the pixel letters, on as many tiles as they need.
            const int width = PixelTextWidth(bank, text);
            // The width is rounded up to whole tiles. With 8 px letters, a 50 px text needs 7
            // tiles, and the spare (56 - 50) / 2 = 3 px centre it on them.
            const int tiles = (width + kSignLetterWidth - 1) / kSignLetterWidth;
            const Cell place = DrawSignPlate(bank, static_cast<std::size_t>(tiles), keep);
            const int textX = place.left + CellWidth(kSignLeftCapCell) +
                              CellWidth(kSignMiddleCell) / 2 +
                              (tiles * kSignLetterWidth - width) / 2;
            DrawPixelText(bank, textX, place.top + 6, text, TextColour::Yellow);
            return;
        }
    }
    const Cell place = DrawSignPlate(bank, letters, keep);
    int letterX = place.left + CellWidth(kSignLeftCapCell) + CellWidth(kSignMiddleCell) / 2;
    for (std::size_t i = 0; i < letters; ++i) {
        bank.BlitToBack(letterX, place.top + 5, SignLetterCell(sign.text[i]), kSurfaceSign);
        letterX += kSignLetterWidth;
    }
}
