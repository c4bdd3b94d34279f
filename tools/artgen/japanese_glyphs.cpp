/*
 * Builds the editor's Japanese glyph sheet and a header listing its characters. ScreenCharacters
 * scans the .po text for msgstr strings in the "screen" context and gathers their code points from
 * 0x80 up. DrawJapaneseSheet looks each one up in the Unifont .hex files and shrinks it with
 * FitGlyph, which runs MergeLines on rows and then, through Transposed, on columns.
 * BuildJapaneseFiles runs these in order and returns the sheet as a 4-bit BMP plus the header. The
 * header and the sheet are built from the same sorted vector, so position i in one is cell i in
 * the other.
 */
#include "tools/artgen/japanese_glyphs.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/artgen/palette.h"

namespace artgen {
namespace {

constexpr int kGlyph = 11;       // fitted size
// Merging 15 rows down to kGlyph = 11 takes four passes of MergeLines.
constexpr int kSourceRows = 15;  // Unifont's full-width glyphs leave row 15 and column 0 empty

using Bits = std::vector<std::vector<bool>>;  // rows of pixels

// Swaps rows and columns so that MergeLines, which only merges rows, can also merge columns. The
// result takes its width from the first row, and an empty input gives an empty result.
Bits Transposed(const Bits& b) {
    Bits t(b.empty() ? 0 : b[0].size(), std::vector<bool>(b.size()));
    for (std::size_t y = 0; y < b.size(); ++y)
        for (std::size_t x = 0; x < b[y].size(); ++x) t[x][y] = b[y][x];
    return t;
}

// Shrinks `lines` to `count` by merging neighbours (their pixels or'ed), each time the
// pair that differs least, an empty line or twin lines first. Unlike scaling, this keeps
// one-pixel strokes sharp, which small kanji need to stay readable.
Bits MergeLines(Bits lines, int count) {
    // Each pass merges exactly one neighbouring pair, so 15 lines become 11 after four passes.
    while (static_cast<int>(lines.size()) > count) {
        std::size_t best = 0;
        double bestCost = 1e9;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            const std::vector<bool>& a = lines[i];
            const std::vector<bool>& b = lines[i + 1];
            double cost = 0;
            // Cost is the count of differing pixels, plus 0.5 when both lines have ink. For
            // example, twin inked lines cost 0.5, two empty lines cost 0, an empty line beside
            // 0110 costs 2, and 0110 beside 0111 costs 1.5. Only a strictly lower cost replaces
            // best, so ties go to the topmost pair.
            for (std::size_t k = 0; k < a.size(); ++k) cost += a[k] != b[k] ? 1 : 0;
            const bool aEmpty = std::find(a.begin(), a.end(), true) == a.end();
            const bool bEmpty = std::find(b.begin(), b.end(), true) == b.end();
            if (!aEmpty && !bEmpty) cost += 0.5;
            if (cost < bestCost) {
                bestCost = cost;
                best = i;
            }
        }
        // Or-ing keeps every inked pixel of both lines, so no stroke disappears; a stroke moves by
        // at most one line.
        for (std::size_t k = 0; k < lines[best].size(); ++k)
            lines[best][k] = lines[best][k] || lines[best + 1][k];
        // The later line of the pair is removed, so the merged line keeps the earlier line's
        // position.
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    }
    return lines;
}

// Binary mode reads the bytes unchanged; a file that cannot be opened throws.
std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The text of a .po line's quoted string, escapes undone.
std::string Quoted(const std::string& line) {
    // Uses the first and last quote on the line, so escaped quotes inside the string stay part of
    // it. A line with fewer than two quotes gives an empty string.
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    std::string text;
    if (open == std::string::npos || close <= open) return text;
    for (std::size_t i = open + 1; i < close; ++i) {
        // \n becomes a newline and \t a tab, and any other escaped character is kept as it is, so
        // \" gives a quote. A backslash just before the closing quote is copied as a backslash.
        if (line[i] == '\\' && i + 1 < close) {
            ++i;
            text += line[i] == 'n' ? '\n' : line[i] == 't' ? '\t' : line[i];
        } else {
            text += line[i];
        }
    }
    return text;
}

void AddCodePoints(const std::string& text, std::set<char32_t>& out) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte alone sets the sequence length. Its payload bits are kept by the mask, and
        // each following byte adds six more bits. For example, E3 81 82 gives 3, then 0xC1, then
        // U+3042. Bytes below 0x80 are skipped, and a sequence cut off by the end of the text
        // keeps the bits read so far.
        const int length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (c >= 0x80) {
            char32_t cp = c & (0x3F >> (length - 1));
            for (int k = 1; k < length && i + k < text.size(); ++k)
                cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            out.insert(cp);
        }
        i += static_cast<std::size_t>(length);
    }
}

// Code point -> hex bits, for the code points asked for.
std::map<char32_t, std::string> ReadHex(const std::string& path,
                                        const std::vector<char32_t>& wanted) {
    std::map<char32_t, std::string> glyphs;
    std::istringstream lines(ReadText(path));
    std::string line;
    // Each line is "codepoint:bits" in hex, and lines without a colon are skipped. wanted must be
    // sorted for binary_search, which ScreenCharacters' set order provides. A later line for the
    // same code point replaces an earlier one.
    while (std::getline(lines, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const auto cp = static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16));
        if (std::binary_search(wanted.begin(), wanted.end(), cp))
            glyphs[cp] = line.substr(colon + 1);
    }
    return glyphs;
}

// Writes one code point as UTF-8 for the header's U"" literal, with the leading byte holding the
// top bits and each continuation byte holding six. For example, U+3042 becomes E3 81 82.
std::string Utf8(char32_t cp) {
    std::string s;
    if (cp < 0x800) {
        s += static_cast<char>(0xC0 | cp >> 6);
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | cp >> 12);
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | cp >> 18);
        s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    }
    s += static_cast<char>(0x80 | (cp & 0x3F));
    return s;
}

}  // namespace

std::vector<char32_t> ScreenCharacters(const std::string& poPath) {
    std::set<char32_t> characters;
    std::istringstream lines(ReadText(poPath));
    std::string line;
    std::string context;
    // Points at the string the last keyword began, so a following line that starts with a quote
    // appends to it.
    std::string* field = nullptr;  // the entry's string the continuation lines extend
    std::string msgstr;
    // Runs when a new entry starts and once at end of file. It adds the msgstr's characters only
    // when the context is exactly "screen", then resets the entry.
    const auto finish = [&] {
        if (context == "screen") AddCodePoints(msgstr, characters);
        context.clear();
        msgstr.clear();
        field = nullptr;
    };
    std::string ignored;
    while (std::getline(lines, line)) {
        if (line.rfind("msgctxt ", 0) == 0) {
            finish();
            context = Quoted(line);
            field = &context;
        } else if (line.rfind("msgid ", 0) == 0) {
            // A msgid that directly follows a msgctxt belongs to the same entry. So only a msgid
            // with no context before it ends the previous entry.
            if (field != &context) finish();
            ignored = Quoted(line);
            field = &ignored;
        } else if (line.rfind("msgstr ", 0) == 0) {
            msgstr = Quoted(line);
            field = &msgstr;
        } else if (!line.empty() && line[0] == '"' && field != nullptr) {
            *field += Quoted(line);
        }
    }
    finish();
    // The set has already removed duplicates and sorted by code point, which ReadHex's binary
    // search and the sheet order rely on.
    return {characters.begin(), characters.end()};
}

Canvas FitGlyph(const std::string& hexBits, std::uint8_t colour) {
    // A glyph is 16 rows of digits. 32 digits give 32 / 16 * 4 = 8 pixels per row, and 64 digits
    // give 16.
    const int width = static_cast<int>(hexBits.size()) / 16 * 4;  // 8 or 16
    const int digits = width / 4;
    // Rows 0..14 and columns 1.. of the glyph (Unifont leaves row 15 and column 0 empty).
    Bits rows;
    for (int y = 0; y < kSourceRows; ++y) {
        const unsigned long row = std::stoul(
            hexBits.substr(static_cast<std::size_t>(y * digits), static_cast<std::size_t>(digits)),
            nullptr, 16);
        std::vector<bool> line;
        // Bit width - 1 - x is pixel x counting from the left. Starting at x = 1 drops column 0,
        // so a 16-wide glyph yields 15 columns and an 8-wide one yields 7.
        for (int x = 1; x < width; ++x) line.push_back((row >> (width - 1 - x) & 1) != 0);
        rows.push_back(line);
    }
    // Rows are merged first, then columns. A full-width glyph goes from 15 x 15 to 11 x 11, and a
    // half-width one from 15 x 7 to 11 x 5.
    Bits columns = Transposed(MergeLines(std::move(rows), kGlyph));
    const int fittedWidth = width == 16 ? kGlyph : kGlyph / 2;
    const Bits fitted = Transposed(MergeLines(std::move(columns), fittedWidth));
    // The canvas is always 11 x 11; a half-width glyph fills only the left 5 columns, and the rest
    // stays index 0.
    Canvas c(kGlyph, kGlyph);
    for (int y = 0; y < kGlyph; ++y)
        for (int x = 0; x < fittedWidth; ++x)
            if (fitted[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])
                c.Set(x, y, colour);
    return c;
}

Canvas DrawJapaneseSheet(const std::vector<char32_t>& characters) {
    std::map<char32_t, std::string> glyphs = ReadHex(kUnifontJapanese, characters);
    // The general Unifont file is read only when the Japanese one lacks some characters. emplace
    // keeps the Japanese glyph wherever both files have one.
    if (glyphs.size() < characters.size()) {
        for (const auto& [cp, bits] : ReadHex(kUnifont, characters)) glyphs.emplace(cp, bits);
    }
    // Always at least one row, so an empty list still gives a sheet. For example, 40 characters
    // need 3 rows: a 192 x 72 sheet with white rows 0 to 2 and yellow rows 3 to 5.
    const int rows = std::max<int>(
        1, (static_cast<int>(characters.size()) + kJapanesePerRow - 1) / kJapanesePerRow);
    Canvas c(kJapanesePerRow * kJapaneseCell, 2 * rows * kJapaneseCell);
    for (int half = 0; half < 2; ++half) {
        const std::uint8_t colour = half == 0 ? kWhite : kYellow;
        for (std::size_t i = 0; i < characters.size(); ++i) {
            const auto found = glyphs.find(characters[i]);
            if (found == glyphs.end())
                throw std::runtime_error("no Unifont glyph for U+" + [&] {
                    std::ostringstream s;
                    s << std::hex << static_cast<unsigned long>(characters[i]);
                    return s.str();
                }());
            const Canvas glyph = FitGlyph(found->second, colour);
            const int x = static_cast<int>(i % kJapanesePerRow) * kJapaneseCell;
            // The yellow half starts `rows` cells lower, so character i has the same column and
            // row offset in both colours.
            const int y = (half * rows + static_cast<int>(i / kJapanesePerRow)) * kJapaneseCell;
            Stamp(c, x, y, glyph);
            Shadow(c, glyph, x, y, 1, 1, kInk);
        }
    }
    return c;
}

// Cell i of the sheet is character i of kJapaneseGlyphs, since both come from the same vector. The
// height passed in is the drawn sheet's own height.
std::string JapaneseGlyphHeader(const std::vector<char32_t>& characters, int sheetHeight) {
    std::string list;
    for (char32_t cp : characters) list += Utf8(cp);
    std::ostringstream h;
    h << "// Made by artgen from po/ja.po (context \"screen\"): run `artgen <repo root>` after\n"
         "// changing those texts. The characters of the \"JAPANESE\" sheet in code point order.\n"
         "#pragma once\n\n"
         "// clang-format off\n"
         "inline constexpr char32_t kJapaneseGlyphs[] = U\""
      << list << "\";\n"
      << "// clang-format on\n"
      << "constexpr int kJapaneseSheetWidth = " << kJapanesePerRow * kJapaneseCell << ";\n"
      << "constexpr int kJapaneseSheetHeight = " << sheetHeight << ";\n";
    return h.str();
}

std::vector<OutputFile> BuildJapaneseFiles(const std::string& root) {
    const std::vector<char32_t> characters = ScreenCharacters(root + "/po/ja.po");
    const Canvas sheet = DrawJapaneseSheet(characters);
    const std::string header = JapaneseGlyphHeader(characters, sheet.height);
    // The sheet draws in kWhite and kYellow and passes kInk to Shadow. EncodeIndexedBmp throws if
    // the picture uses more colours than 4 bits allow.
    return {{"editor/resources/JAPANESE.bmp", EncodeIndexedBmp(sheet, 4)},
            {"editor/display/japanese_glyphs.h", Bytes(header.begin(), header.end())}};
}

}  // namespace artgen
