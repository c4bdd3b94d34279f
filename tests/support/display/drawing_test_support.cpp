// Test sheets and expected pages for the drawing tests.
#include "tests/support/display/drawing_test_support.h"

#include <sstream>

#include "base/little_endian.h"
#include "editor/display/sheet_cells.h"

namespace {

// Entry i of the test palette: red = i keeps all 256 entries apart, entry 0 is black.
PaletteEntry TestColour(int i) {
    // Green and blue wrap within a byte: entry 40 is (40, 24, 8), since 280 & 255 = 24 and 520 &
    // 255 = 8.
    return PaletteEntry{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>((i * 7) & 255),
                        static_cast<std::uint8_t>((i * 13) & 255), 0};
}

// An 8-bit bottom-up BMP with the test palette as its colour table.
template <typename Pixel>
std::vector<std::uint8_t> MakeBmp(int width, int height, Pixel pixel) {
    // Each point takes one byte, and rows are padded to a multiple of four bytes as BMP rows are:
    // width 2 gives 4, width 60 stays 60.
    const int stride = (width + 3) & ~3;
    // The 14-byte file header, the 40-byte information header and 256 four-byte table entries come
    // before the rows, 1078 bytes in all.
    const std::uint32_t dataOffset = 14 + 40 + 256 * 4;
    std::vector<std::uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    AppendLe32(b, dataOffset + static_cast<std::uint32_t>(stride * height));
    AppendLe32(b, 0);
    AppendLe32(b, dataOffset);
    AppendLe32(b, 40);
    AppendLe32(b, static_cast<std::uint32_t>(width));
    AppendLe32(b, static_cast<std::uint32_t>(height));
    AppendLe16(b, 1);
    AppendLe16(b, 8);
    // Compression 0 leaves the rows uncompressed; the image size, the two resolution fields and
    // 256 colours used follow.
    AppendLe32(b, 0);
    AppendLe32(b, static_cast<std::uint32_t>(stride * height));
    AppendLe32(b, 2835);
    AppendLe32(b, 2835);
    AppendLe32(b, 256);
    AppendLe32(b, 0);
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry c = TestColour(i);
        b.push_back(c.blue);
        b.push_back(c.green);
        b.push_back(c.red);
        b.push_back(0);
    }
    // The file holds the bottom row first, while pixel is still asked with top-down coordinates;
    // padding bytes are 0.
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < stride; ++x) b.push_back(x < width ? pixel(x, row) : 0);
    }
    return b;
}

// A non-zero index that changes from point to point and from sheet to sheet.
std::uint8_t PatternAt(int sheet, int x, int y) {
    // Multiplies and xor-shifts the three inputs together; 1 + h % 255 lies in 1..255, so no point
    // is 0, which ExpectedPage::Copy treats as transparent.
    std::uint32_t h = static_cast<std::uint32_t>(sheet) * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<std::uint8_t>(1 + h % 255);
}

struct SheetFile {
    const char* name;
    int width, height, surface;
};

// Drives both the files made and the pictures loaded in the constructor; the surface number also
// seeds the pattern, so one offset differs between sheets.
constexpr SheetFile kSheets[] = {
    {"BACKGROUND", 640, 480, kSurfaceBackground},
    {"NOTE", 120, 120, kSurfaceNote},
    {"CURSOR", 80, 32, kSurfaceCursor},
    {"FIGURE", 80, 16, kSurfaceFigure},
    {"METER", 32, 480, kSurfaceMeter},
    {"SETTING", 448, 74, kSurfaceSetting},
    {"LEV", 512, 2, kSurfaceLev},
    {"PER", 2, 200, kSurfacePer},
    {"DOT", 2, 2, kSurfaceDot},
    {"BUTTON", 144, 72, kSurfaceButton},
    {"MSG", 128, 32, kSurfaceMsg},
    {"DRAMS", 60, 12, kSurfaceDrams},
    {"OK", 48, 24, kSurfaceOk},
    {"CHECK", 32, 64, kSurfaceCheck},
    {"VUNO", 128, 128, kSurfaceVuno},
    {"TORVA", 128, 56, kSurfaceTorva},
    {"SIGN", kSignSheetWidth, kSignSheetHeight, kSurfaceSign},
};

::testing::AssertionResult Compare(const std::uint8_t* actual, const ExpectedPage& expected,
                                   const char* what) {
    if (actual == nullptr) return ::testing::AssertionFailure() << what << " does not exist";
    const auto& want = expected.pixels();
    std::size_t differing = 0;
    // first stays at want.size() until a difference turns up; actual must hold at least as many
    // bytes as expected.
    std::size_t first = want.size();
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (actual[i] != want[i]) {
            if (differing++ == 0) first = i;
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    // The linear index gives the point: index 1285 on a 640-wide page is (5, 2).
    const auto w = static_cast<std::size_t>(expected.width());
    return ::testing::AssertionFailure()
           << what << ": " << differing << " points differ; first at (" << first % w << ", "
           << first / w << "): drawn " << int{actual[first]} << ", expected " << int{want[first]};
}

}  // namespace

// files_ is declared before bank_, so the lookup refers to a built map; it reads it at load time,
// after the files below exist, and answers an unknown name with an empty span.
TestSheets::TestSheets()
    : bank_(nullptr, messages_, [this](std::string_view name) -> std::span<const std::uint8_t> {
          const auto it = files_.find(name);
          if (it == files_.end()) return {};
          return it->second;
      }) {
    // A 1x1 picture whose colour table is the test palette, under the name LoadPalette is given
    // below.
    files_["PALETTE"] = MakeBmp(1, 1, [](int, int) { return std::uint8_t{0}; });
    for (const SheetFile& s : kSheets) {
        files_[s.name] =
            MakeBmp(s.width, s.height, [&](int x, int y) { return PatternAt(s.surface, x, y); });
    }
    EXPECT_TRUE(bank_.InitDisplay(640, 480));
    EXPECT_TRUE(bank_.LoadPalette("PALETTE"));
    for (const SheetFile& s : kSheets) {
        EXPECT_TRUE(bank_.LoadPicture(s.name, s.width, s.height, s.surface)) << s.name;
    }
    // The three wave and three envelope preview surfaces are created blank and passed to
    // FillSurface.
    for (int t = 0; t < 3; ++t) {
        EXPECT_TRUE(bank_.CreateBlankSurface(kWavePreviewWidth, kWavePreviewHeight,
                                             kSurfaceWavePreview0 + t));
        EXPECT_TRUE(bank_.CreateBlankSurface(kEnvelopePreviewWidth, kEnvelopePreviewHeight,
                                             kSurfaceEnvelopePreview0 + t));
        bank_.FillSurface(kSurfaceWavePreview0 + t);
        bank_.FillSurface(kSurfaceEnvelopePreview0 + t);
    }
    bank_.ClearBackBuffer();
    // Any message shown during setup fails; the streamed text is evaluated only when the check
    // fails, so front() is read only when a message exists.
    EXPECT_TRUE(messages_.shown.empty())
        << messages_.shown.front().caption << ": " << messages_.shown.front().text;
}

// Every point starts as index 0, black in the test palette.
ExpectedPage::ExpectedPage(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {}

ExpectedPage& ExpectedPage::Copy(const SurfaceBank& bank, int x, int y, const Cell& cell, int n) {
    const Surface* s = bank.SurfaceAt(n);
    if (s == nullptr) {
        ADD_FAILURE() << "expected a copy from empty surface " << n;
        return *this;
    }
    // The cell must lie inside the surface and the copy inside the page: a cell 40 wide at x = 620
    // on a 640-wide page fails, as 660 > 640.
    const int w = CellWidth(cell);
    const int h = CellHeight(cell);
    if (w <= 0 || h <= 0 || cell.left < 0 || cell.top < 0 || cell.right > s->width ||
        cell.bottom > s->height || x < 0 || y < 0 || x + w > width_ || y + h > height_) {
        ADD_FAILURE() << "expected copy of surface " << n << " at (" << x << ", " << y
                      << ") does not fit";
        return *this;
    }
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const std::uint8_t v =
                s->pixels[static_cast<std::size_t>((cell.top + row) * s->width + cell.left + col)];
            // Index 0 is transparent and keeps what earlier copies put there, so the order of Copy
            // calls matters.
            if (v != 0) pixels_[static_cast<std::size_t>((y + row) * width_ + x + col)] = v;
        }
    }
    return *this;
}

// Digits sit 8 px apart with leading zeros left out: 307 passes only limits 99, 9 and -1, giving
// '3' at x + 16, '0' at x + 24, '7' at x + 32; 0 gives one '0' at x + 32.
ExpectedPage& ExpectedPage::Number(const SurfaceBank& bank, std::int64_t value, int x, int y) {
    // Above five places: 99999, marked after the field; below zero: 0.
    if (value > 99999) {
        // The overflow mark sits just past the 40 px field and 3 px lower.
        Copy(bank, x + 40, y + 3, SignLetterCell('!'), kSurfaceSign);
        value = 99999;
    }
    if (value < 0) value = 0;
    const std::int64_t limits[] = {9999, 999, 99, 9, -1};
    std::int64_t rest = value;
    std::int64_t unit = 10000;
    for (int k = 0; k < 5; ++k) {
        const std::int64_t digit = rest / unit;
        rest %= unit;
        if (value > limits[k])
            Copy(bank, x + 8 * k, y, DigitCell(static_cast<int>(digit)), kSurfaceFigure);
        unit /= 10;
    }
    return *this;
}

::testing::AssertionResult SamePixels(const std::uint8_t* actual, const ExpectedPage& expected) {
    return Compare(actual, expected, "page");
}

::testing::AssertionResult BackPageIs(const SurfaceBank& bank, const ExpectedPage& expected) {
    return Compare(bank.BackPage(), expected, "back page");
}

::testing::AssertionResult FrontPageIs(const SurfaceBank& bank, const ExpectedPage& expected) {
    return Compare(bank.FrontPage(), expected, "front page");
}

::testing::AssertionResult SurfaceIs(const SurfaceBank& bank, int n, const ExpectedPage& expected) {
    const Surface* s = bank.SurfaceAt(n);
    if (s == nullptr) return ::testing::AssertionFailure() << "surface " << n << " is empty";
    // The sizes are checked first because Compare reads as many bytes as the expected page holds.
    if (s->width != expected.width() || s->height != expected.height()) {
        return ::testing::AssertionFailure()
               << "surface " << n << " is " << s->width << "x" << s->height;
    }
    return Compare(s->pixels.data(), expected, "surface");
}
