// The editor's Japanese letters: the characters the screen's translations use (po/ja.po,
// context "screen"), drawn from GNU Unifont's Japanese glyphs fitted to 11 x 11 pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/artgen/canvas.h"
#include "tools/artgen/image_files.h"
#include "tools/artgen/sheets.h"

namespace artgen {

// Where Unifont's Japanese glyphs are (Debian package unifont); the generator alone reads it.
constexpr const char* kUnifontJapanese = "/usr/share/unifont/unifont_jp.hex";
constexpr const char* kUnifont = "/usr/share/unifont/unifont.hex";

// Must match the editor's drawing: cells of 12 x 12 (an 11 x 11 glyph and its 1 px
// shadow), sixteen to a row, white rows first, then the same rows in yellow.
constexpr int kJapaneseCell = 12;
constexpr int kJapanesePerRow = 16;

// Every character outside ASCII in the msgstr of an entry with msgctxt "screen", in code
// point order. Throws when the file cannot be read.
std::vector<char32_t> ScreenCharacters(const std::string& poPath);

// One Unifont glyph, its .hex bits (16 rows of 8 or 16 pixels), fitted to 11 x 11 in
// `colour`: rows 0..14 and columns 1..15 (where Unifont's full-width glyphs sit), with the
// neighbouring rows and columns that differ least merged.
Canvas FitGlyph(const std::string& hexBits, std::uint8_t colour);

// The sheet of `characters` (glyphs looked up in the Unifont files; throws when one is
// missing) and the header that lists them for the editor.
Canvas DrawJapaneseSheet(const std::vector<char32_t>& characters);
std::string JapaneseGlyphHeader(const std::vector<char32_t>& characters, int sheetHeight);

// "editor/resources/JAPANESE.bmp" and "editor/display/japanese_glyphs.h", from the
// repository at `root`.
std::vector<OutputFile> BuildJapaneseFiles(const std::string& root);

}  // namespace artgen
