/*
 * Draws the help page and the panel tips onto the back page. DrawHelpPage lays a plate, centres a
 * title and a footer, and feeds section titles and key entries, then the panel tips, to a
 * PageWriter that writes them down two columns and moves to the second column when the first is
 * full. Wrap fits each description to 204 px. All-ASCII text breaks only at blanks; any other text
 * may also break beside non-ASCII characters. PanelTipAt finds the tip whose area holds a point,
 * and DrawPanelTip draws that tip's PanelTipText on a sign made of a left cap, middle tiles and a
 * right cap above that area.
 */
#include "editor/display/help_page.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "editor/display/pixel_text.h"

namespace {

constexpr Cell kPagePlate{8, 8, 632, 472};
constexpr int kTitleY = 16;
constexpr int kFirstLineY = 34;
constexpr int kLastLineY = 440;  // no line starts below
constexpr int kFooterY = 455;
// The second column starts at 328, and a first-column entry ends at most at 20 + 4 + 84 + 204 =
// 312, which is 16 px short of it.
constexpr std::array<int, 2> kColumnX{20, 328};
constexpr int kKeysWidth = 84;   // the yellow part
constexpr int kTextWidth = 204;  // the white part, wrapped to fit

// `text` cut at blanks into lines no wider than `width` (a longer word stands alone).
std::vector<std::string> WrapAtBlanks(const SurfaceBank& bank, std::string_view text, int width) {
    std::vector<std::string> lines;
    std::string line;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        const std::string tried = line.empty() ? std::string(word) : line + " " + std::string(word);
        // The first word of a line is always taken, even when it is wider than `width`, so every
        // pass consumes a word and the loop ends.
        if (!line.empty() && PixelTextWidth(bank, tried) > width) {
            lines.push_back(line);
            line = std::string(word);
        } else {
            line = tried;
        }
        // Each blank ends one word, so two blanks in a row give an empty word and the line keeps a
        // doubled blank: "a  b" becomes "a " and then "a  b".
        text = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

bool StartsUtf8Character(char c) {
    // True for any byte that is not a UTF-8 continuation byte (10xxxxxx), which means ASCII bytes
    // and lead bytes.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// Japanese punctuation that never starts a line ("、", "。", "ー", ")").
bool KeepsToPrevious(std::string_view rest) {
    for (std::string_view mark : {"、", "。", "ー", ")", "・"}) {
        if (rest.substr(0, mark.size()) == mark) return true;
    }
    return false;
}

// `text` with Japanese in it: a line may also break between any two characters where one
// is not ASCII (no blanks there), but not before closing punctuation; blanks at a break go.
std::vector<std::string> WrapJapanese(const SurfaceBank& bank, std::string_view text, int width) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::size_t fit = 0;        // the longest start that fits
        std::size_t lastBreak = 0;  // the last place a break may go within it
        for (std::size_t end = 1; end <= text.size(); ++end) {
            // Only boundaries between whole characters are tried, so a line never splits a
            // multi-byte sequence.
            if (end < text.size() && !StartsUtf8Character(text[end])) continue;
            // The first character is always taken however wide it is, so each line holds at least
            // one character and the outer loop always advances.
            if (fit > 0 && PixelTextWidth(bank, text.substr(0, end)) > width) break;
            fit = end;
            const bool atEnd = end == text.size();
            // A boundary next to a byte of 0x80 or above lies beside a non-ASCII character, where
            // a break needs no blank.
            const bool wide = static_cast<unsigned char>(text[end - 1]) >= 0x80 ||
                              (!atEnd && static_cast<unsigned char>(text[end]) >= 0x80);
            if (atEnd || text[end] == ' ' || (wide && !KeepsToPrevious(text.substr(end))))
                lastBreak = end;
        }
        // The cut takes the whole rest if it fits, otherwise the last allowed break. With no
        // allowed break, it falls after the last character that fits, even mid-word.
        const std::size_t cut = fit == text.size() || lastBreak == 0 ? fit : lastBreak;
        std::string_view line = text.substr(0, cut);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        lines.emplace_back(line);
        // Blanks at the break are dropped both from the end of this line and from the start of the
        // next.
        text.remove_prefix(cut);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
    return lines;
}

std::vector<std::string> Wrap(const SurfaceBank& bank, std::string_view text, int width) {
    // A single byte of 0x80 or above sends the whole text to WrapJapanese.
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? WrapAtBlanks(bank, text, width) : WrapJapanese(bank, text, width);
}

// Writes the page's lines down the columns.
class PageWriter {
  public:
    PageWriter(SurfaceBank& bank, int lineHeight) : bank_(bank), lineHeight_(lineHeight) {}

    void Section(std::string_view title) {
        // Half a line of space goes before each section except one that starts at the top of a
        // column.
        if (y_ != kFirstLineY) y_ += lineHeight_ / 2;
        // Asking room for two lines keeps a title off the last line of a column.
        if (!MakeRoom(2)) return;
        DrawPixelText(bank_, kColumnX[column_], y_, title, TextColour::White);
        y_ += lineHeight_ + 2;
    }

    void Entry(std::string_view keys, std::string_view what) {
        const std::vector<std::string> lines = Wrap(bank_, what, kTextWidth);
        // An entry's lines are kept together: if they do not all fit, the whole entry moves to the
        // next column or is left out.
        if (!MakeRoom(static_cast<int>(lines.size()))) return;
        DrawPixelText(bank_, kColumnX[column_] + 4, y_, keys, TextColour::Yellow);
        for (const std::string& line : lines) {
            DrawPixelText(bank_, kColumnX[column_] + 4 + kKeysWidth, y_, line, TextColour::White);
            y_ += lineHeight_;
        }
    }

    bool AllFitted() const { return allFitted_; }

  private:
    // Goes on to the next column when `lines` do not fit; false (and nothing is drawn)
    // when the last column is full too.
    bool MakeRoom(int lines) {
        // Room means the last line's top is at or above 440. With 12 px lines, three lines from y
        // 420 need 420 + 24 = 444, so they do not fit.
        const auto fits = [this, lines] { return y_ + (lines - 1) * lineHeight_ <= kLastLineY; };
        // Only a move to the next column is tried. In the last column a skipped entry leaves room
        // for later, shorter ones, and allFitted_ stays false once it has been cleared.
        if (!fits() && column_ + 1 < kColumnX.size()) {
            ++column_;
            y_ = kFirstLineY;
        }
        allFitted_ = allFitted_ && fits();
        return fits();
    }

    SurfaceBank& bank_;
    int lineHeight_;
    std::size_t column_ = 0;
    int y_ = kFirstLineY;
    bool allFitted_ = true;
};

void DrawCentred(SurfaceBank& bank, int y, std::string_view text, TextColour colour) {
    // (640 - width) / 2 centres the text on the page, so a 100 px text starts at x 270.
    DrawPixelText(bank, (640 - PixelTextWidth(bank, text)) / 2, y, text, colour);
}

}  // namespace

// Areas are tried in tip order, so the first area hit wins.
int PanelTipAt(std::int32_t x, std::int32_t y) {
    for (int t = 0; t < kPanelTipCount; ++t) {
        if (Hits(PanelTipArea(t), x, y)) return t;
    }
    return -1;
}

std::string PanelTipText(int t, const ScreenLanguage& language) {
    if (t < 0 || t >= kPanelTipCount) return {};
    const PanelTip& tip = kPanelTips[t];
    std::string text = language.Text(tip.name);
    // When the tip has a key, it is appended in parentheses exactly as given, without translation.
    if (*tip.key != '\0') text += std::string(" (") + tip.key + ")";
    return text;
}

bool DrawHelpPage(SurfaceBank& bank, const ScreenLanguage& language) {
    DrawPlate(bank, kPagePlate);
    DrawCentred(bank, kTitleY, language.Text("ZQK Editor: keys, mouse and buttons"),
                TextColour::Yellow);
    // Japanese letters are taller than the capitals: their lines need more room.
    PageWriter page(bank, language.translate == nullptr ? kTextLineHeight : kJapaneseLineHeight);
    for (const HelpEntry& entry : kHelpEntries) {
        // Entries with empty keys are section titles, and their `what` holds the title text.
        if (*entry.keys == '\0') {
            page.Section(language.Text(entry.what));
        } else {
            page.Entry(language.Text(entry.keys), language.Text(entry.what));
        }
    }
    page.Section(language.Text("Buttons, tabs and boxes"));
    for (const PanelTip& tip : kPanelTips) {
        const std::string what = language.Text(tip.what);
        // Each tip's name fills the keys column, and its key is added to the description in the
        // same form PanelTipText uses.
        page.Entry(language.Text(tip.name), *tip.key == '\0' ? what : what + " (" + tip.key + ")");
    }
    DrawCentred(bank, kFooterY, language.Text("Any key or click closes this page."),
                TextColour::White);
    return page.AllFitted();
}

void DrawPanelTip(SurfaceBank& bank, int t, const ScreenLanguage& language) {
    if (t < 0 || t >= kPanelTipCount) return;
    const std::string text = PanelTipText(t, language);
    const int middleWidth = CellWidth(kSignMiddleCell);
    // Middle tiles are counted rounding up so they cover the text: with 16 px tiles, a 50 px text
    // needs (50 + 15) / 16 = 4 tiles, or 64 px.
    const int tiles = (PixelTextWidth(bank, text) + middleWidth - 1) / middleWidth;
    const int width =
        CellWidth(kSignLeftCapCell) + tiles * middleWidth + CellWidth(kSignRightCapCell);
    const HitArea area = PanelTipArea(t);
    // The sign is centred over the tip's area, then clamped so it stays between x 0 and 640.
    const int x = std::clamp((area.left + area.right - width) / 2, 0, 640 - width);
    // The sign sits 2 px above the top of the area.
    const int y = area.top - CellHeight(kSignMiddleCell) - 2;
    bank.BlitToBack(x, y, kSignLeftCapCell, kSurfaceSign);
    for (int i = 0; i < tiles; ++i) {
        bank.BlitToBack(x + CellWidth(kSignLeftCapCell) + i * middleWidth, y, kSignMiddleCell,
                        kSurfaceSign);
    }
    bank.BlitToBack(x + CellWidth(kSignLeftCapCell) + tiles * middleWidth, y, kSignRightCapCell,
                    kSurfaceSign);
    // The text starts just inside the left cap, 6 px below the top of the sign.
    DrawPixelText(bank, x + CellWidth(kSignLeftCapCell), y + 6, text, TextColour::Yellow);
}
