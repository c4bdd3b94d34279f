#include "editor/display/help_page.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "editor/display/pixel_text.h"

namespace {

constexpr Cell kPagePlate{8, 8, 632, 472};
constexpr int kTitleY = 16;
constexpr int kFirstLineY = 34;
constexpr int kLastLineY = 440;            // no line starts below
constexpr int kFooterY = 455;
constexpr std::array<int, 2> kColumnX{20, 328};
constexpr int kKeysWidth = 84;             // the yellow part
constexpr int kTextWidth = 204;            // the white part, wrapped to fit

// `text` cut at blanks into lines no wider than `width` (a longer word stands alone).
std::vector<std::string> Wrap(const SurfaceBank& bank, std::string_view text, int width) {
    std::vector<std::string> lines;
    std::string line;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        const std::string tried = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (!line.empty() && PixelTextWidth(bank, tried) > width) {
            lines.push_back(line);
            line = std::string(word);
        } else {
            line = tried;
        }
        text = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Writes the page's lines down the columns.
class PageWriter {
public:
    explicit PageWriter(SurfaceBank& bank) : bank_(bank) {}

    void Section(std::string_view title) {
        if (y_ != kFirstLineY) y_ += kTextLineHeight / 2;
        if (!MakeRoom(2)) return;
        DrawPixelText(bank_, kColumnX[column_], y_, title, TextColour::White);
        y_ += kTextLineHeight + 2;
    }

    void Entry(std::string_view keys, std::string_view what) {
        const std::vector<std::string> lines = Wrap(bank_, what, kTextWidth);
        if (!MakeRoom(static_cast<int>(lines.size()))) return;
        DrawPixelText(bank_, kColumnX[column_] + 4, y_, keys, TextColour::Yellow);
        for (const std::string& line : lines) {
            DrawPixelText(bank_, kColumnX[column_] + 4 + kKeysWidth, y_, line, TextColour::White);
            y_ += kTextLineHeight;
        }
    }

    bool AllFitted() const { return allFitted_; }

private:
    // Goes on to the next column when `lines` do not fit; false (and nothing is drawn)
    // when the last column is full too.
    bool MakeRoom(int lines) {
        const auto fits = [this, lines] { return y_ + (lines - 1) * kTextLineHeight <= kLastLineY; };
        if (!fits() && column_ + 1 < kColumnX.size()) {
            ++column_;
            y_ = kFirstLineY;
        }
        allFitted_ = allFitted_ && fits();
        return fits();
    }

    SurfaceBank& bank_;
    std::size_t column_ = 0;
    int y_ = kFirstLineY;
    bool allFitted_ = true;
};

void DrawCentred(SurfaceBank& bank, int y, std::string_view text, TextColour colour) {
    DrawPixelText(bank, (640 - PixelTextWidth(bank, text)) / 2, y, text, colour);
}

}  // namespace

int PanelTipAt(std::int32_t x, std::int32_t y) {
    for (int t = 0; t < kPanelTipCount; ++t) {
        if (Hits(PanelTipArea(t), x, y)) return t;
    }
    return -1;
}

std::string PanelTipText(int t) {
    if (t < 0 || t >= kPanelTipCount) return {};
    const PanelTip& tip = kPanelTips[t];
    std::string text = tip.name;
    if (*tip.key != '\0') text += std::string(" (") + tip.key + ")";
    return text;
}

bool DrawHelpPage(SurfaceBank& bank) {
    DrawPlate(bank, kPagePlate);
    DrawCentred(bank, kTitleY, "ZQK Editor: keys, mouse and buttons", TextColour::Yellow);
    PageWriter page(bank);
    for (const HelpEntry& entry : kHelpEntries) {
        if (*entry.keys == '\0') {
            page.Section(entry.what);
        } else {
            page.Entry(entry.keys, entry.what);
        }
    }
    page.Section("Buttons, tabs and boxes");
    for (const PanelTip& tip : kPanelTips) {
        const std::string what = *tip.key == '\0' ? std::string(tip.what)
                                                  : std::string(tip.what) + " (" + tip.key + ")";
        page.Entry(tip.name, what);
    }
    DrawCentred(bank, kFooterY, "Any key or click closes this page.", TextColour::White);
    return page.AllFitted();
}

void DrawPanelTip(SurfaceBank& bank, int t) {
    if (t < 0 || t >= kPanelTipCount) return;
    const std::string text = PanelTipText(t);
    const int middleWidth = CellWidth(kSignMiddleCell);
    const int tiles = (PixelTextWidth(bank, text) + middleWidth - 1) / middleWidth;
    const int width = CellWidth(kSignLeftCapCell) + tiles * middleWidth + CellWidth(kSignRightCapCell);
    const HitArea area = PanelTipArea(t);
    const int x = std::clamp((area.left + area.right - width) / 2, 0, 640 - width);
    const int y = area.top - CellHeight(kSignMiddleCell) - 2;
    bank.BlitToBack(x, y, kSignLeftCapCell, kSurfaceSign);
    for (int i = 0; i < tiles; ++i) {
        bank.BlitToBack(x + CellWidth(kSignLeftCapCell) + i * middleWidth, y, kSignMiddleCell, kSurfaceSign);
    }
    bank.BlitToBack(x + CellWidth(kSignLeftCapCell) + tiles * middleWidth, y, kSignRightCapCell, kSurfaceSign);
    DrawPixelText(bank, x + CellWidth(kSignLeftCapCell), y + 6, text, TextColour::Yellow);
}
