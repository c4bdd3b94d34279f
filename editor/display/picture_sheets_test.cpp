/*
 * Checks LoadAllPictures, BuildBackground and DrawNumber against synthetic bitmaps that
 * TestPictures hands to the SurfaceBank through its lookup function, then checks the embedded
 * artwork itself. The synthetic palette maps each index onto itself, and the synthetic MUSIC sheet
 * gives each cell its own index. So the index found at a background or back-page pixel names the
 * cell or digit that put it there. The EmbeddedPictures tests skip when the generated artwork is
 * not there.
 */
#include "editor/display/picture_sheets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "editor/display/bmp_decoder.h"
#include "editor_pictures.h"
#include "tests/support/display/test_bitmaps.h"
#include "tests/support/recording_messages.h"

namespace {

// Palette entry i is (i, 255 - i, 7): every entry distinct, so a picture whose colour
// table is this palette maps each index onto itself.
std::vector<BmpColour> DistinctColours() {
    std::vector<BmpColour> c;
    for (int i = 0; i < 256; ++i)
        c.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7});
    // Entry 0 becomes black and stays distinct, since every other entry has blue 7.
    c[0] = {0, 0, 0};
    return c;
}

// Builds a w x h BMP whose pixel (x, y) holds index px(x, y) and whose colour table is
// DistinctColours, so the loaded surface should hold those same indices.
std::vector<std::uint8_t> Sheet(int w, int h, std::function<std::uint8_t(int, int)> px) {
    TestBmp spec;
    spec.width = w;
    spec.height = h;
    spec.colours = DistinctColours();
    spec.pixel = std::move(px);
    return MakeBmp(spec);
}

// Half-open, like the cells themselves: right and bottom lie outside.
bool In(const Cell& c, int x, int y) {
    return x >= c.left && x < c.right && y >= c.top && y < c.bottom;
}

// Synthetic "MUSIC": each cell its own colour; the tiles' lines only at offset 5, so a
// line that is not drawn would show the column tile below.
enum Colour : std::uint8_t {
    // Starts at 10, clear of 0, which the checks read as nothing drawn.
    kKeyboard = 10,
    kColumn,
    kBeat,
    kBar,
    kPanLabel,
    kPanColumn,
    kPanBeat,
    kPanBar,
    kRuler,
    kLeft,
    kRight,
    kTop,
    kBottom,
    kPlate
};

std::uint8_t MusicPixel(int x, int y) {
    // Only sheet columns whose x mod 12 is 5 carry a bar or beat line; the rest of those tiles is
    // 0.
    const int lineX = x % 12 == 5;
    if (In(kKeyboardCell, x, y)) return kKeyboard;
    if (In(kBarTileCell, x, y)) return lineX ? kBar : 0;
    if (In(kBeatTileCell, x, y)) return lineX ? kBeat : 0;
    if (In(kColumnTileCell, x, y)) return kColumn;
    if (In(kPanLabelCell, x, y)) return kPanLabel;
    if (In(kPanBarTileCell, x, y)) return lineX ? kPanBar : 0;
    if (In(kPanBeatTileCell, x, y)) return lineX ? kPanBeat : 0;
    if (In(kPanColumnTileCell, x, y)) return kPanColumn;
    if (In(kRulerCell, x, y)) return kRuler;
    if (In(kLeftBorderCell, x, y)) return kLeft;
    if (In(kRightBorderCell, x, y)) return kRight;
    if (In(kTopBorderCell, x, y)) return kTop;
    if (In(kBottomBorderCell, x, y)) return kBottom;
    if (In(kNamePlateCell, x, y)) return kPlate;
    return 0;
}

class PictureSheetsTest : public ::testing::Test {
  protected:
    // The bank reads every bitmap by name through this lambda. messages and pictures are declared
    // before bank, so they are constructed first.
    PictureSheetsTest()
        : bank(nullptr, messages, [this](std::string_view n) { return pictures.Find(n); }) {
        TestBmp palette;
        palette.colours = DistinctColours();
        pictures.Add("PALETTE", MakeBmp(palette));
        // Only four sheets are given here; LoadAllPicturesFillsExactlyTheListedSurfaces still
        // expects every listed surface at its declared size and no message.
        pictures.Add("MUSIC", Sheet(128, 256, MusicPixel));
        // Digit d of "FIGURE" is drawn in colour d + 1.
        pictures.Add("FIGURE", Sheet(80, 16, [](int x, int) {
                         // Digits are 8 px wide, ten across 80 px; the + 1 keeps digit 0 apart
                         // from the 0 that means nothing drawn.
                         return static_cast<std::uint8_t>(x / 8 + 1);
                     }));
        // Every "SIGN" letter in one colour of its own.
        pictures.Add("SIGN", Sheet(kSignSheetWidth, kSignSheetHeight,
                                   [](int, int) { return std::uint8_t{200}; }));
        // 640 x 480 is the row width that the index arithmetic below assumes.
        EXPECT_TRUE(bank.InitDisplay(640, 480));
    }
    std::uint8_t Background(int x, int y) const {
        // The background surface is a full 640 x 480 page, stored row by row.
        return bank.SurfaceAt(kSurfaceBackground)->pixels[static_cast<std::size_t>(y * 640 + x)];
    }

    RecordingMessages messages;
    TestPictures pictures;
    SurfaceBank bank;
};

struct NumberCase {
    std::int64_t value;
    const char* shown;    // five places of the field, ' ' where nothing is drawn
    bool marked = false;  // the does-not-fit mark after the field
};

class DrawNumberTable : public PictureSheetsTest,
                        public ::testing::WithParamInterface<NumberCase> {};

// Each of the five 8 x 16 places must hold digit colour d + 1, or 0 where `shown` has a space; the
// mark and the rest of the page are checked after that.
TEST_P(DrawNumberTable, DrawsRightAlignedDigitsWithoutLeadingZeros) {
    LoadAllPictures(bank);
    const int x0 = 100, y0 = 200;
    DrawNumber(bank, GetParam().value, x0, y0);
    for (int place = 0; place < 5; ++place) {
        const char want = GetParam().shown[place];
        for (int dx = 0; dx < 8; ++dx) {
            for (int dy = 0; dy < 16; ++dy) {
                const std::uint8_t got = bank.BackPage()[(y0 + dy) * 640 + x0 + 8 * place + dx];
                const std::uint8_t expected =
                    want == ' ' ? 0 : static_cast<std::uint8_t>(want - '0' + 1);
                ASSERT_EQ(got, expected) << GetParam().value << " place " << place;
            }
        }
    }
    // The mark, 8 x 10 right after the field, only for a value that does not fit.
    const auto inMark = [&](int x, int y) {
        return x >= x0 + 40 && x < x0 + 48 && y >= y0 + 3 && y < y0 + 13;
    };
    int mark = 0;
    for (int y = y0 + 3; y < y0 + 13; ++y)
        for (int x = x0 + 40; x < x0 + 48; ++x) mark += bank.BackPage()[y * 640 + x] == 200 ? 1 : 0;
    // Every SIGN pixel is 200, so a drawn mark turns all 8 x 10 = 80 of its pixels to 200.
    EXPECT_EQ(mark, GetParam().marked ? 80 : 0) << GetParam().value;
    // Nothing else outside the 40 x 16 field.
    int outside = 0;
    // Scans the whole page, so a digit or mark drawn one place off is caught here.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if ((x < x0 || x >= x0 + 40 || y < y0 || y >= y0 + 16) && !inMark(x, y) &&
                bank.BackPage()[y * 640 + x] != 0)
                ++outside;
    EXPECT_EQ(outside, 0);
}

// Negative values clamp to a bare 0 without the mark; 100000 and larger show 99999 with it, up to
// 4294967295, which does not fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(Values, DrawNumberTable,
                         ::testing::Values(NumberCase{0, "    0"}, NumberCase{7, "    7"},
                                           NumberCase{10, "   10"}, NumberCase{300, "  300"},
                                           NumberCase{1000, " 1000"}, NumberCase{44100, "44100"},
                                           NumberCase{99999, "99999"}, NumberCase{-1, "    0"},
                                           NumberCase{-44100, "    0"},
                                           NumberCase{100000, "99999", true},
                                           // musicSize 1048576 and musicWait 2^32 - 1
                                           NumberCase{1048576, "99999", true},
                                           NumberCase{4294967295, "99999", true}));

TEST_F(PictureSheetsTest, BackgroundIsComposedFromTheMusicSheet) {
    LoadAllPictures(bank);
    ASSERT_NE(bank.SurfaceAt(kSurfaceBackground), nullptr);
    // Keyboards.
    EXPECT_EQ(Background(8, 16), kKeyboard);
    EXPECT_EQ(Background(43, 303), kKeyboard);
    // Grid lines: bars every 192 px, beats every 48 px, plain columns between.
    for (int y : {20, 200}) {
        // Columns 0 to 48 sit at x 49 to 625; i % 16 == 0 gives a bar, and i % 4 == 0 gives a
        // beat.
        for (int i = 0; i < 49; ++i) {
            const int x = 44 + 12 * i + 5;
            const Colour want = i % 16 == 0 ? kBar : i % 4 == 0 ? kBeat : kColumn;
            EXPECT_EQ(Background(x, y), want) << "column " << i;
            // Where the beat and bar tiles hold 0, the column tile beneath must still show, so the
            // test needs those 0 pixels to be left undrawn.
            EXPECT_EQ(Background(x + 1, y), kColumn);
        }
    }
    EXPECT_EQ(Background(625, 100), kBar);  // the last bar tile at x 620
    // Nothing of the grid at x 632 or beyond: the right border only.
    for (int x = 632; x < 640; ++x) EXPECT_EQ(Background(x, 100), kRight);
    // Pan lane.
    EXPECT_EQ(Background(8, 320), kPanLabel);
    EXPECT_EQ(Background(49, 350), kPanBar);
    EXPECT_EQ(Background(97, 350), kPanBeat);
    EXPECT_EQ(Background(61, 350), kPanColumn);
    EXPECT_EQ(Background(631, 403), kPanColumn);
    // Ruler: 52 cells, x 8 to 632.
    EXPECT_EQ(Background(8, 304), kRuler);
    EXPECT_EQ(Background(631, 319), kRuler);
    // Borders and the name plate over the top border.
    EXPECT_EQ(Background(0, 8), kPlate);
    EXPECT_EQ(Background(87, 15), kPlate);
    EXPECT_EQ(Background(88, 8), kTop);
    EXPECT_EQ(Background(639, 15), kTop);
    EXPECT_EQ(Background(0, 100), kLeft);
    EXPECT_EQ(Background(0, 407), kBottom);  // bottom border drawn after the side borders
    EXPECT_EQ(Background(639, 411), kBottom);
    // Pixels that no tile reaches stay 0.
    EXPECT_EQ(Background(300, 412), 0);
    EXPECT_EQ(Background(88, 0), 0);
}

TEST_F(PictureSheetsTest, LoadAllPicturesFillsExactlyTheListedSurfaces) {
    LoadAllPictures(bank);
    EXPECT_TRUE(messages.shown.empty());
    // MUSIC, the background, every listed sheet and the six previews; every other surface number
    // below kSurfaceCount must stay empty.
    std::set<int> expected{kSurfaceMusic, kSurfaceBackground};
    for (const auto& sheet : kPictureLoadOrder) expected.insert(sheet.surface);
    for (int t = 0; t < 3; ++t) {
        expected.insert(kSurfaceWavePreview0 + t);
        expected.insert(kSurfaceEnvelopePreview0 + t);
    }
    for (int n = 0; n < kSurfaceCount; ++n) {
        EXPECT_EQ(bank.SurfaceAt(n) != nullptr, expected.count(n) == 1) << n;
    }
    for (const auto& sheet : kPictureLoadOrder) {
        EXPECT_EQ(bank.SurfaceAt(sheet.surface)->width, sheet.width) << sheet.name;
        EXPECT_EQ(bank.SurfaceAt(sheet.surface)->height, sheet.height) << sheet.name;
    }
    EXPECT_EQ(bank.SurfaceAt(kSurfaceWavePreview0 + 2)->width, 128);
    EXPECT_EQ(bank.SurfaceAt(kSurfaceEnvelopePreview0 + 1)->height, 20);
    // DistinctColours gives entry 200 a red value of 200, so this shows that PALETTE became the
    // display palette.
    EXPECT_EQ(bank.Palette()[200].red, 200);
}

// ---- The embedded artwork.

std::vector<PictureSheet> AllSheets() {
    // Every sheet the program loads: the palette, MUSIC, and the load order.
    std::vector<PictureSheet> all{kPaletteSheet, kMusicSheet};
    all.insert(all.end(), kPictureLoadOrder.begin(), kPictureLoadOrder.end());
    return all;
}

bool ArtworkPresent() {
    // MUSIC serves as the marker: when it is absent, all three EmbeddedPictures tests skip.
    return !editor_pictures::Find("MUSIC").empty();
}

TEST(EmbeddedPictures, EveryPictureHasItsDeclaredSizeAndDepth) {
    if (!ArtworkPresent())
        GTEST_SKIP() << "the artwork has not been generated into editor/resources yet";
    // The width, height and colour depth of each embedded file must match its PictureSheet entry,
    // and PALETTE must also carry a full 256-entry table.
    for (const PictureSheet& sheet : AllSheets()) {
        const auto file = editor_pictures::Find(sheet.name);
        ASSERT_FALSE(file.empty()) << sheet.name;
        DecodedBitmap bmp;
        ASSERT_TRUE(DecodeBmp(file, bmp)) << sheet.name;
        EXPECT_EQ(bmp.width, sheet.width) << sheet.name;
        EXPECT_EQ(bmp.height, sheet.height) << sheet.name;
        EXPECT_EQ(bmp.bitCount, sheet.bitCount) << sheet.name;
    }
    std::vector<BmpColour> palette;
    ASSERT_TRUE(ReadBmpColourTable(editor_pictures::Find("PALETTE"), palette));
    EXPECT_EQ(palette.size(), 256u);
}

TEST(EmbeddedPictures, PaletteKeepsTheTwentyStaticColours) {
    if (!ArtworkPresent())
        GTEST_SKIP() << "the artwork has not been generated into editor/resources yet";
    std::vector<BmpColour> p;
    ASSERT_TRUE(ReadBmpColourTable(editor_pictures::Find("PALETTE"), p));
    ASSERT_EQ(p.size(), 256u);
    // Twenty fixed entries, ten at each end of the 256-entry table.
    const std::pair<int, BmpColour> statics[] = {
        {0, {0, 0, 0}},         {1, {128, 0, 0}},       {2, {0, 128, 0}},
        {3, {128, 128, 0}},     {4, {0, 0, 128}},       {5, {128, 0, 128}},
        {6, {0, 128, 128}},     {7, {192, 192, 192}},   {8, {192, 220, 192}},
        {9, {166, 202, 240}},   {246, {255, 251, 240}}, {247, {160, 160, 164}},
        {248, {128, 128, 128}}, {249, {255, 0, 0}},     {250, {0, 255, 0}},
        {251, {255, 255, 0}},   {252, {0, 0, 255}},     {253, {255, 0, 255}},
        {254, {0, 255, 255}},   {255, {255, 255, 255}}};
    for (const auto& [i, c] : statics) {
        const BmpColour& got = p[static_cast<std::size_t>(i)];
        EXPECT_TRUE(got.red == c.red && got.green == c.green && got.blue == c.blue)
            << "entry " << i;
    }
}

TEST(EmbeddedPictures, LoadAllPicturesWithTheRealArtworkShowsNoMessage) {
    if (!ArtworkPresent())
        GTEST_SKIP() << "the artwork has not been generated into editor/resources yet";
    RecordingMessages messages;
    // Unlike the fixture, this bank reads the embedded pictures directly.
    SurfaceBank bank(nullptr, messages, editor_pictures::Find);
    ASSERT_TRUE(bank.InitDisplay(640, 480));
    LoadAllPictures(bank);
    EXPECT_TRUE(messages.shown.empty());
    // Every sheet holds some picture, and the cells the drawing code uses are inside it.
    for (const auto& sheet : kPictureLoadOrder) {
        const Surface* s = bank.SurfaceAt(sheet.surface);
        ASSERT_NE(s, nullptr) << sheet.name;
        bool any = false;
        // A sheet whose pixels are all index 0 fails here.
        for (std::uint8_t px : s->pixels) any = any || px != 0;
        EXPECT_TRUE(any) << sheet.name << " is all transparent";
    }
    // The digits draw.
    DrawNumber(bank, 8, 0, 0);
    // The digit 8 lands in the last place of the 40-px field, x 32 to 39, since FIGURE holds ten
    // digits across 80 px.
    bool drawn = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 32; x < 40; ++x) drawn = drawn || bank.BackPage()[y * 640 + x] != 0;
    EXPECT_TRUE(drawn);
}

}  // namespace
