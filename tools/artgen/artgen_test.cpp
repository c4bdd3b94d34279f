/*
 * Checks the picture generator. The committed picture files must equal what BuildAllFiles produces
 * now, and each BMP sheet must have the size, depth and colour table that the loaders expect.
 * Single drawings must keep the properties the program relies on: distinct icons, clear borders,
 * light edges, and desktop icons drawn per size. The Japanese sheet and its character list are
 * compared against the catalogue through BuildJapaneseFiles and ScreenCharacters. Tests that
 * inspect file bytes share one cached build through Generated; the others call the Draw functions
 * directly.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tools/artgen/image_files.h"
#include "tools/artgen/japanese_glyphs.h"
#include "tools/artgen/palette.h"
#include "tools/artgen/sheets.h"

namespace artgen {
namespace {

// The top byte is widened before shifting, so that shifting a byte of 0x80 or more by 24 does not
// overflow int.
std::uint32_t Le32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t Le16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// A missing file gives empty bytes, which MatchesGenerator reports as missing.
Bytes ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Every file is built once, on the first call, and then looked up by path; an unknown path throws,
// and gtest records that as a failure of the test.
const OutputFile& Generated(const std::string& path) {
    static const std::vector<OutputFile> files = BuildAllFiles();
    for (const OutputFile& f : files)
        if (f.path == path) return f;
    throw std::runtime_error("not generated: " + path);
}

// The committed pictures must be exactly what the generator draws now.
class CommittedFile : public testing::TestWithParam<std::string> {};

// The committed file is read under the source root given at build time by ARTGEN_SOURCE_ROOT.
TEST_P(CommittedFile, MatchesGenerator) {
    const Bytes committed = ReadFile(std::string(ARTGEN_SOURCE_ROOT) + "/" + GetParam());
    ASSERT_FALSE(committed.empty()) << GetParam() << " is missing";
    EXPECT_TRUE(committed == Generated(GetParam()).bytes)
        << GetParam()
        << " differs from the generator's output: run `artgen <repo root>` and commit the result";
}

// Builds its own file list when the suite is instantiated, apart from Generated's cache.
std::vector<std::string> AllPaths() {
    std::vector<std::string> paths;
    for (const OutputFile& f : BuildAllFiles()) paths.push_back(f.path);
    return paths;
}

// Declared ahead because the instantiation below names it before its definition.
std::string PathTestName(std::string path);

// Each case is named from its path, because gtest names allow only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(AllFiles, CommittedFile, testing::ValuesIn(AllPaths()),
                         [](const auto& info) { return PathTestName(info.param); });

struct SheetFormat {
    const char* path;
    int width, height, bits;
};

// Sizes and depths the editor's and player's loaders rely on.
constexpr SheetFormat kFormats[] = {
    {"editor/resources/PALETTE.bmp", 1, 1, 8},    {"editor/resources/MUSIC.bmp", 128, 256, 4},
    {"editor/resources/CURSOR.bmp", 80, 32, 4},   {"editor/resources/NOTE.bmp", 120, 120, 1},
    {"editor/resources/FIGURE.bmp", 80, 16, 4},   {"editor/resources/METER.bmp", 32, 480, 8},
    {"editor/resources/SETTING.bmp", 448, 74, 4}, {"editor/resources/OK.bmp", 48, 24, 4},
    {"editor/resources/LEV.bmp", 512, 2, 4},      {"editor/resources/PER.bmp", 2, 200, 4},
    {"editor/resources/DOT.bmp", 2, 2, 4},        {"editor/resources/ENVE.bmp", 32, 128, 1},
    {"editor/resources/BUTTON.bmp", 144, 72, 4},  {"editor/resources/MSG.bmp", 128, 32, 1},
    {"editor/resources/DRAMS.bmp", 60, 12, 1},    {"editor/resources/CHECK.bmp", 32, 64, 4},
    {"editor/resources/VUNO.bmp", 128, 128, 4},   {"editor/resources/TORVA.bmp", 128, 56, 1},
    {"player/resources/TITLE.bmp", 192, 80, 4},   {"player/resources/ICON.bmp", 32, 32, 32},
    {"editor/resources/ICON.bmp", 32, 32, 32},
};

// Makes gtest print a failing case's path instead of the raw struct.
void PrintTo(const SheetFormat& f, std::ostream* os) {
    *os << f.path;
}

class SheetHeader : public testing::TestWithParam<SheetFormat> {};

TEST_P(SheetHeader, HasSizeDepthAndPaletteColours) {
    const SheetFormat& f = GetParam();
    const Bytes& b = Generated(f.path).bytes;
    // 54 bytes: the 14-byte file header and the 40-byte info header.
    ASSERT_GE(b.size(), 54u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    // File header and info header fields: total size at offset 2, info header size at 14, width at
    // 18, height at 22, bits per pixel at 28, and compression at 30.
    EXPECT_EQ(Le32(b, 2), b.size());
    EXPECT_EQ(Le32(b, 14), 40u);
    EXPECT_EQ(static_cast<int>(Le32(b, 18)), f.width);
    EXPECT_EQ(static_cast<int>(Le32(b, 22)), f.height);  // positive: bottom-up rows
    EXPECT_EQ(Le16(b, 28), f.bits);
    EXPECT_EQ(Le32(b, 30), 0u);  // uncompressed
    // Rows are padded to a multiple of 4 bytes: 80 pixels at 4 bits is 320 bits, so (320+31)/32*4
    // = 40 bytes; 9 pixels at 1 bit gives 4 bytes.
    const std::uint32_t rowBytes = static_cast<std::uint32_t>((f.width * f.bits + 31) / 32 * 4);
    // The pixel data runs from the offset stored at 10 to the end of the file.
    EXPECT_EQ(b.size() - Le32(b, 10), rowBytes * static_cast<std::uint32_t>(f.height));
    // 32-bit sheets carry no colour table.
    if (f.bits > 8) return;
    const std::uint32_t entries = Le32(b, 46);
    // The colours-used count at offset 46 must be a full table of 2^bits entries.
    EXPECT_EQ(entries, 1u << f.bits);
    // The pixels start right after the table, at 4 bytes per entry.
    ASSERT_EQ(Le32(b, 10), 54 + 4 * entries);
    // Table entry 0 is the transparent black; every colour is exactly a display palette colour.
    EXPECT_EQ(b[54] | b[55] | b[56], 0);
    const Palette& pal = DisplayPalette();
    for (std::uint32_t i = 0; i < entries; ++i) {
        // Table entries are stored blue, green, red, so they are read in reverse.
        const Rgb c{b[54 + 4 * i + 2], b[54 + 4 * i + 1], b[54 + 4 * i]};
        EXPECT_NE(std::find(pal.begin(), pal.end(), c), pal.end())
            << f.path << " table entry " << i;
    }
}

// Every non-alphanumeric character becomes '_': "editor/resources/OK.bmp" becomes
// "editor_resources_OK_bmp".
std::string PathTestName(std::string path) {
    for (char& ch : path)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return path;
}

INSTANTIATE_TEST_SUITE_P(AllSheets, SheetHeader, testing::ValuesIn(kFormats),
                         [](const auto& info) { return PathTestName(info.param.path); });

// The Japanese sheet and its character list are made from po/ja.po: changing a screen
// text there without running the generator leaves the editor without its letters.
TEST(JapaneseLetters, CommittedFilesMatchTheCatalogue) {
    // The files are built from the catalogue under the source root and compared byte for byte.
    for (const OutputFile& f : BuildJapaneseFiles(ARTGEN_SOURCE_ROOT)) {
        const Bytes committed = ReadFile(std::string(ARTGEN_SOURCE_ROOT) + "/" + f.path);
        EXPECT_TRUE(committed == f.bytes) << f.path
                                          << " differs from the generator's output: run `artgen "
                                             "<repo root>` and commit the result";
    }
}

TEST(JapaneseLetters, TakesOnlyTheScreenTextsCharacters) {
    // A small catalogue: the header entry, one entry without the "screen" context, one screen
    // entry, and one screen entry spread over several lines.
    const std::string po = testing::TempDir() + "/letters.po";
    std::ofstream(po) << "msgid \"\"\nmsgstr \"\"\n\"Language: ja\\n\"\n\n"
                         "msgid \"File\"\nmsgstr \"ファイル\"\n\n"  // a message box's: no
                         "msgctxt \"screen\"\nmsgid \"SAVED\"\nmsgstr \"保存 OK\"\n\n"
                         "msgctxt \"screen\"\nmsgid \"\"\n\"Two\\n\"\n\"lines\"\nmsgstr "
                         "\"\"\n\"二行\\n\"\n\"存在\"\n";
    // Only characters from screen-context entries count, sorted by code point with the duplicate 存
    // kept once; the space, "OK" and the newline are not in the list.
    EXPECT_EQ(ScreenCharacters(po), (std::vector<char32_t>{U'二', U'保', U'在', U'存', U'行'}));
}

TEST(JapaneseLetters, FitsAGlyphIntoElevenPixelsKeepingThinStrokes) {
    // U+4E09 (three) as Unifont has it: three horizontal strokes, one pixel thick.
    const Canvas glyph =
        FitGlyph("000000001FF800000000000000000FF0000000000000000000007FFE00000000", kWhite);
    ASSERT_EQ(glyph.width, 11);
    ASSERT_EQ(glyph.height, 11);
    // A stroke starts at each inked row whose row above is blank; three starts mean the strokes
    // did not merge when the glyph was scaled to 11 rows.
    int strokes = 0;
    for (int y = 0; y < 11; ++y) {
        bool ink = false;
        for (int x = 0; x < 11; ++x) ink = ink || glyph.At(x, y) != 0;
        // For y = 0 there is no row above, so an inked top row starts a stroke.
        const bool above = y > 0 && [&] {
            for (int x = 0; x < 11; ++x)
                if (glyph.At(x, y - 1) != 0) return true;
            return false;
        }();
        if (ink && !above) ++strokes;
    }
    EXPECT_EQ(strokes, 3) << "the three strokes must stay apart";
}

TEST(Palette, HoldsTheTwentySystemColoursAtBothEnds) {
    const Bytes& b = Generated("editor/resources/PALETTE.bmp").bytes;
    // Red, green and blue of the twenty colours.
    const std::uint8_t system[20][3] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    for (int k = 0; k < 20; ++k) {
        // The first ten go to entries 0 to 9 and the last ten to 246 to 255: k = 10 gives 246, and
        // k = 19 gives 255.
        const int entry = k < 10 ? k : 236 + k;
        const std::size_t at = 54 + 4 * static_cast<std::size_t>(entry);
        // The table is stored blue first, so red sits at +2.
        EXPECT_EQ(b[at + 2], system[k][0]) << "entry " << entry;
        EXPECT_EQ(b[at + 1], system[k][1]) << "entry " << entry;
        EXPECT_EQ(b[at], system[k][2]) << "entry " << entry;
    }
    // Only index 0 is pure black: every other colour stays visible through the colour key.
    for (int i = 1; i < 256; ++i) {
        const std::size_t at = 54 + 4 * static_cast<std::size_t>(i);
        EXPECT_NE(b[at] | b[at + 1] | b[at + 2], 0) << "entry " << i;
    }
}

TEST(IndexedBmp, WritesBottomUpPaddedRows) {
    Canvas c(3, 2);
    c.Set(0, 0, kYellow);
    c.Set(2, 1, kMint);
    const Bytes b = EncodeIndexedBmp(c, 4);
    // A 16-entry table is 64 bytes; a row of 3 pixels at 4 bits is 12 bits, padded to 4 bytes, and
    // two rows make 8.
    ASSERT_EQ(b.size(), 54u + 64 + 8);
    // Table: black, then the used colours in palette order (kYellow before kMint).
    const Palette& pal = DisplayPalette();
    EXPECT_EQ(b[54 + 4 + 2], pal[kYellow].r);
    EXPECT_EQ(b[54 + 8 + 2], pal[kMint].r);
    const std::size_t px = 54 + 64;
    const Bytes bottom(b.begin() + px, b.begin() + px + 4), top(b.begin() + px + 4, b.end());
    // The bottom row, y = 1, is stored first: x = 2 holds table index 2 (kMint) in the high nibble
    // of byte 1. The top row has index 1 (kYellow) in the high nibble of byte 0.
    EXPECT_EQ(bottom, (Bytes{0x00, 0x20, 0, 0}));
    EXPECT_EQ(top, (Bytes{0x10, 0x00, 0, 0}));
}

TEST(IndexedBmp, OneBitPacksMostSignificantBitFirst) {
    Canvas c(9, 1);
    c.Set(0, 0, kPink);
    c.Set(8, 0, kPink);
    const Bytes b = EncodeIndexedBmp(c, 1);
    // A 2-entry table of 8 bytes, then a single row where 9 one-bit pixels are padded to 4 bytes;
    // the pixel data starts at 62.
    ASSERT_EQ(b.size(), 54u + 8 + 4);
    // Pixel 0 is bit 7 of the first byte and pixel 8 is bit 7 of the second.
    EXPECT_EQ(b[62], 0x80);
    EXPECT_EQ(b[63], 0x80);
}

TEST(IndexedBmp, RefusesTooManyColours) {
    Canvas c(2, 1);
    c.Set(0, 0, kYellow);
    c.Set(1, 0, kMint);
    // One bit allows two table entries, but black plus two colours needs three.
    EXPECT_THROW(EncodeIndexedBmp(c, 1), std::runtime_error);
}

TEST(Png, DesktopIconsHaveTheSizeOfTheirFolder) {
    for (int size : {16, 32, 48, 64, 128, 256})
        for (const char* name : {"zqk-player", "zqk-editor"}) {
            const std::string path = "share/icons/hicolor/" + std::to_string(size) + "x" +
                                     std::to_string(size) + "/apps/" + name + ".png";
            const Bytes b = Generated(path).bytes;
            // 33 bytes cover the 8-byte signature and the whole IHDR chunk: 4 bytes of length, 4
            // of type, 13 of data and 4 of CRC.
            ASSERT_GT(b.size(), 33u) << path;
            EXPECT_EQ(std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8), 0) << path;
            EXPECT_EQ(std::memcmp(b.data() + 12, "IHDR", 4), 0) << path;
            // Width and height are big-endian words at 16 and 20; only their low two bytes are
            // compared.
            EXPECT_EQ(b[18] * 256 + b[19], size) << path;  // width
            EXPECT_EQ(b[22] * 256 + b[23], size) << path;  // height
        }
}

// Cells are taken in reading order: on a sheet 120 wide with 12-pixel cells there are 10 per row,
// so k = 13 is cropped at (36, 12).
std::vector<Canvas> Cells(const Canvas& sheet, int size, int count) {
    std::vector<Canvas> cells;
    for (int k = 0; k < count; ++k)
        cells.push_back(Crop(sheet, size * (k % (sheet.width / size)),
                             size * (k / (sheet.width / size)), size, size));
    return cells;
}

// Pictures compared as strings: GCC 12 warns (falsely) on inlined vector ordering.
std::string PixelKey(const std::vector<std::uint8_t>& pixels) {
    return std::string(pixels.begin(), pixels.end());
}

TEST(NoteIcons, AreHundredDistinctNonEmptyPictures) {
    std::set<std::string> seen;
    for (const Canvas& cell : Cells(DrawNoteSheet(), 12, 100)) {
        // 144 zero pixels would be an empty 12 by 12 cell.
        EXPECT_NE(std::count(cell.pixels.begin(), cell.pixels.end(), 0), 144);
        seen.insert(PixelKey(cell.pixels));
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(DrumPictures, AreFiveDistinctNonEmptyPictures) {
    std::set<std::string> seen;
    for (const Canvas& cell : Cells(DrawDramsSheet(), 12, 5)) {
        EXPECT_NE(std::count(cell.pixels.begin(), cell.pixels.end(), 0), 144);
        seen.insert(PixelKey(cell.pixels));
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST(Logo, TopRowIsEmptySoTheSlideShowsItWhole) {
    const Canvas logo = DrawTorvaSheet();
    for (int x = 0; x < logo.width; ++x) EXPECT_EQ(logo.At(x, 0), 0) << "x " << x;
}

TEST(HighlightFrames, AreFiveDistinctPictures) {
    const Canvas sheet = DrawCursorSheet();
    std::set<std::string> seen;
    // The five frames are 8 by 16 cells in the band starting at y = 16.
    for (int k = 0; k < 5; ++k) seen.insert(PixelKey(Crop(sheet, 8 * k, 16, 8, 16).pixels));
    EXPECT_EQ(seen.size(), 5u);
}

TEST(PlayerFaces, HaveALightTopRowAndLeftColumn) {
    const Canvas title = DrawTitleSheet();
    const Palette& pal = DisplayPalette();
    auto light = [&](int x, int y) {
        const Rgb c = pal[title.At(x, y)];
        // Light means an average channel value of at least 180.
        return c.r + c.g + c.b >= 3 * 180;
    };
    // Four faces, each 48 wide, starting at y = 48: the whole top row of 48 pixels and the left
    // column of 32 pixels are checked.
    for (int b = 0; b < 4; ++b) {
        for (int x = 0; x < 48; ++x)
            EXPECT_TRUE(light(48 * b + x, 48)) << "face " << b << " x " << x;
        for (int y = 0; y < 32; ++y)
            EXPECT_TRUE(light(48 * b, 48 + y)) << "face " << b << " y " << y;
    }
}

TEST(GridTiles, MarkEveryKeyRowWithALineOnTop) {
    const Canvas music = DrawMusicSheet();
    for (int tile = 0; tile < 3; ++tile)
        for (int r = 0; r < 12; ++r) {
            // Tiles at x = 36, 48 and 60: row y must differ from the row below it, and that row
            // below must not be colour 0.
            const int x = 36 + 12 * tile, y = 12 * r;
            EXPECT_NE(music.At(x, y), music.At(x, y + 1)) << "tile " << tile << " row " << r;
            EXPECT_NE(music.At(x, y + 1), 0);
        }
    // Black-key rows (A#, the second from the top) and white-key rows (B, the top) differ in fill.
    EXPECT_NE(music.At(60, 12 + 6), music.At(60, 6));
}

// Each size is drawn for itself: a smaller icon is not the larger one with pixels dropped.
TEST(DesktopIcons, AreDrawnPerSizeAndTheEditorsDiffersFromThePlayers) {
    for (int size : {32, 64, 128}) {
        const Canvas editor = DrawEditorIcon(size);
        const Canvas player = DrawPlayerIcon(size);
        EXPECT_NE(PixelKey(editor.pixels), PixelKey(player.pixels)) << size;
        const Canvas larger = DrawEditorIcon(2 * size);
        Canvas sampled(size, size);
        // Nearest-neighbour halving of the double-size icon must not reproduce the icon drawn at
        // this size.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) sampled.Set(x, y, larger.At(2 * x, 2 * y));
        EXPECT_NE(PixelKey(sampled.pixels), PixelKey(editor.pixels)) << size;
    }
}

// Window icons carry alpha: clear corners, opaque middle (rows are stored bottom-up).
TEST(WindowIcons, HaveClearCornersAndOpaqueMiddle) {
    for (const char* path : {"player/resources/ICON.bmp", "editor/resources/ICON.bmp"}) {
        const Bytes& b = Generated(path).bytes;
        auto alpha = [&](int x, int yFromTop) {
            // The 32-bit pixels follow the header directly, in bottom-up rows, so row yFromTop is
            // stored as row 31 - yFromTop; byte 3 of each pixel is alpha.
            return b[54 + 4 * static_cast<std::size_t>((31 - yFromTop) * 32 + x) + 3];
        };
        EXPECT_EQ(alpha(0, 0), 0) << path;
        EXPECT_EQ(alpha(31, 31), 0) << path;
        EXPECT_EQ(alpha(16, 16), 255) << path;
    }
}

TEST(Digits, AreTenDistinctPicturesInsideTheirCells) {
    const Canvas figure = DrawFigureSheet();
    std::set<std::string> seen;
    for (int d = 0; d < 10; ++d) {
        const Canvas cell = Crop(figure, 8 * d, 0, 8, 16);
        // Each digit needs more than 10 inked pixels in its 8 by 16 cell.
        EXPECT_GT(std::count_if(cell.pixels.begin(), cell.pixels.end(),
                                [](std::uint8_t p) { return p != 0; }),
                  10);
        seen.insert(PixelKey(cell.pixels));
    }
    EXPECT_EQ(seen.size(), 10u);
}

TEST(NoteIcons, LeaveTheTopRowAndLeftColumnClearSoNeighboursNeverTouch) {
    const Canvas note = DrawNoteSheet();
    for (int k = 0; k < 100; ++k) {
        // Ten 12-pixel icons per row of the sheet.
        const int x0 = 12 * (k % 10), y0 = 12 * (k / 10);
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(note.At(x0 + i, y0), 0) << "icon " << k;
            EXPECT_EQ(note.At(x0, y0 + i), 0) << "icon " << k;
        }
    }
}

}  // namespace
}  // namespace artgen
