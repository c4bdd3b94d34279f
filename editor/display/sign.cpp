#include "editor/display/sign.h"

#include <algorithm>
#include <cstring>

#include "editor/display/sheet_cells.h"

namespace {

bool Overlap(const Cell& a, const Cell& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

void ShowSign(Sign& sign, std::string_view text, std::uint32_t nowMs) {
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
    const int places[][2] = {{(640 - width) / 2, 24}, {(640 - width) / 2, 270}, {52, 24}, {620 - width, 24}};
    for (const auto& p : places) {
        const Cell c{p[0], p[1], p[0] + width, p[1] + height};
        if (std::none_of(keep.begin(), keep.end(), [&c](const Cell& k) { return Overlap(c, k); })) return c;
    }
    // Everything is taken (cannot happen with a cursor and one field): keep the first place.
    return Cell{places[0][0], places[0][1], places[0][0] + width, places[0][1] + height};
}

void DrawSign(SurfaceBank& bank, Sign& sign, std::uint32_t nowMs, std::span<const Cell> keep) {
    if (!sign.active) return;
    if (nowMs - sign.shownAtMs >= kSignShownMs) {
        sign.active = false;
        return;
    }
    const std::size_t letters = std::strlen(sign.text.data());
    const Cell place = SignPlace(letters, keep);
    int x = place.left;
    bank.BlitToBack(x, place.top, kSignLeftCapCell, kSurfaceSign);
    x += CellWidth(kSignLeftCapCell);
    for (std::size_t i = 0; i <= letters; ++i) {
        bank.BlitToBack(x, place.top, kSignMiddleCell, kSurfaceSign);
        x += CellWidth(kSignMiddleCell);
    }
    bank.BlitToBack(x, place.top, kSignRightCapCell, kSurfaceSign);
    int letterX = place.left + CellWidth(kSignLeftCapCell) + CellWidth(kSignMiddleCell) / 2;
    for (std::size_t i = 0; i < letters; ++i) {
        bank.BlitToBack(letterX, place.top + 5, SignLetterCell(sign.text[i]), kSurfaceSign);
        letterX += kSignLetterWidth;
    }
}
